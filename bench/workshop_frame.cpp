// One frame of the real workshop scene with every shop area bought: shoppers walking to the
// tables, four of them waiting in the cashier's zone (one on the cashier spot, so queue
// spacing runs a full pass every frame) and three service bikes riding to their stands.
// Each shopper schedules one timed action a frame and the cashier one per physics step
// for each shopper waiting unattended; the window of 9 s keeps every pending wait from
// ending, so the measured frames carry the growing heap the game really has. The scene is
// rebuilt (untimed) when the window is used up.
//
// Rows run from an empty shop to a crowd of 400; each states how many physics steps its
// frames ran on average (a 60 Hz frame runs 0 or 1 step of 0.02 s, 5 in 6 frames on
// average), how many crowd steps (1/20 s each, every third frame), and how many shoppers
// stood on the navigation mesh, so a row whose crowd did not get placed is seen at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/shoppers/customer_ai.h"
#include "game/shopfloor/table.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWindowFrames = 540;

std::string scenesDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../scenes";
}

// The first hundred stand in four files inside the gate, as the rows always have; larger
// crowds fill blocks of four files to either side, further out each block.
engine::Vec3 spawnSpot(int i) {
  constexpr int kPerBlock = 96;
  const int k = i - 4;
  const int block = k / kPerBlock;
  const int within = k % kPerBlock;
  const float side = block % 2 == 1 ? -1.0f : 1.0f;
  const float offset = block == 0 ? 0.0f : side * 4.5f * static_cast<float>((block + 1) / 2);
  const float x = -1.5f + static_cast<float>(within % 4) + offset;
  const float z = -18.0f + 0.8f * static_cast<float>(within / 4);
  return {x, 0, z};
}

struct Workshop {
  engine::ScopedPrefs prefs;
  engine::World world;

  explicit Workshop(int shoppers) {
    engine::log::setConsole(false);
    engine::Prefs::setString("SavedIDTempat", ",0,1,2,3,4,5,6");
    engine::scene::SceneLoader(scenesDir()).load(world, "Workshop");
    world.tick(kFrame);
    // Goods on every table, so nobody gives up and walkers keep walking.
    for (engine::GameObject* t : world.findAllWithTag("Meja")) {
      auto* table = t->getComponent<game::Table>();
      if (!table) continue;
      for (int i = 0; i < 4; ++i) {
        engine::GameObject& good = world.createObject("Barang");
        good.transform().setPosition(t->transform().position() + engine::Vec3{0, 0.8f, 0});
        table->storedItems.emplace_back(good);
      }
    }
    const engine::GameObject& shopper = *world.findTemplate("Pelanggan4");
    // Four carriers in the cashier's zone, the first with its body point on the spot.
    const engine::Vec3 spot = world.findWithTag("Cashier")->transform().position();
    for (int i = 0; i < 4 && i < shoppers; ++i) {
      const engine::Vec3 at = spot + engine::Vec3{0, -0.5f, -0.45f - 0.8f * static_cast<float>(i)};
      engine::GameObject& s = world.instantiate(shopper, at, engine::Quat::identity());
      auto* ai = s.getComponent<game::CustomerAI>();
      engine::GameObject& good = world.createObject("Dibawa", ai->Tangan.get());
      ai->inventory.emplace_back(good);
    }
    for (int i = 4; i < shoppers; ++i) world.instantiate(shopper, spawnSpot(i), engine::Quat::identity());
    for (const char* bike : {"MotorBan", "MotorKnalpot", "MotorOli"})
      world.instantiate(*world.findTemplate(bike), {-1.5f, 0, -17}, engine::Quat::euler(0, 90, 0));
    world.tick(kFrame);
  }
};

void BM_WorkshopFrame(benchmark::State& state) {
  const int shoppers = static_cast<int>(state.range(0));
  auto shop = std::make_unique<Workshop>(shoppers);
  int frame = 0;
  size_t mostPending = 0;
  double steps = 0;
  long long frames = 0;
  double stepsBefore = shop->world.time().fixedTime;
  auto crowdStepsNow = [&shop] { return shop->world.system<engine::NavSystem>().crowdSteps(); };
  long crowdSteps = 0;
  long crowdStepsBefore = crowdStepsNow();
  for (auto _ : state) {
    if (frame == kWindowFrames) {
      state.PauseTiming();
      steps += shop->world.time().fixedTime - stepsBefore;
      crowdSteps += crowdStepsNow() - crowdStepsBefore;
      shop.reset();
      shop = std::make_unique<Workshop>(shoppers);
      stepsBefore = shop->world.time().fixedTime;
      crowdStepsBefore = crowdStepsNow();
      frame = 0;
      state.ResumeTiming();
    }
    shop->world.tick(kFrame);
    ++frame;
    ++frames;
    mostPending = std::max(mostPending, shop->world.scheduler().pending());
  }
  steps += shop->world.time().fixedTime - stepsBefore;
  crowdSteps += crowdStepsNow() - crowdStepsBefore;
  int onMesh = 0;
  for (engine::NavMeshAgent* a : shop->world.findComponents<engine::NavMeshAgent>())
    if (a->isOnNavMesh()) ++onMesh;
  // Timed actions waiting at the end of a window: the heap every frame works against.
  state.counters["pending"] = static_cast<double>(mostPending);
  state.counters["steps/frame"] =
      frames > 0 ? steps / shop->world.time().fixedDeltaTime / static_cast<double>(frames) : 0;
  state.counters["on_mesh"] = onMesh;
  state.counters["crowd_steps/frame"] =
      frames > 0 ? static_cast<double>(crowdSteps) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_WorkshopFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// The same shop once the three bikes have reached their stands and stand there being
// serviced, as they do most of a real day: what resting bodies and their triggers cost.
// Each window starts 12 s (untimed) after the scene was built.
void BM_WorkshopFrameBikesParked(benchmark::State& state) {
  constexpr int kParkFrames = 720;
  const int shoppers = static_cast<int>(state.range(0));
  auto build = [&] {
    auto shop = std::make_unique<Workshop>(shoppers);
    for (int i = 0; i < kParkFrames; ++i) shop->world.tick(kFrame);
    return shop;
  };
  auto shop = build();
  int frame = 0;
  for (auto _ : state) {
    if (frame == kWindowFrames) {
      state.PauseTiming();
      shop.reset();
      shop = build();
      frame = 0;
      state.ResumeTiming();
    }
    shop->world.tick(kFrame);
    ++frame;
  }
}
BENCHMARK(BM_WorkshopFrameBikesParked)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
