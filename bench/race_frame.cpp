// One frame of the race scene "Track" as shipped, headless, after the countdown: the
// player's motorbike and the opponent with its rider (IK pass and pose, crash probe),
// their effects, the standings and the checkpoints. And the same track with 20 opponents,
// each a copy of an opponent template with its rider, so the figure per opponent is what
// one more racer costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/race_manager.h"

namespace {

constexpr double kFrame = 0.02;

std::string scenesDir() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../scenes";
}

struct Race {
  engine::World world;
  engine::scene::SceneLoader loader{scenesDir()};
  explicit Race(int extraOpponents) {
    engine::log::setConsole(false);
    world.registerScene("Track", [this](engine::World& w) { loader.load(w, "Track"); });
    world.random().seed(3);
    world.loadScene("Track");
    world.tick(kFrame);
    auto* manager = world.findComponent<game::GameManagerRace>();
    engine::GameObject* opponent = manager ? manager->opponent() : nullptr;
    for (int i = 0; opponent && i < extraOpponents; ++i) {
      engine::Vec3 at{static_cast<float>(i % 4) * 2.5f - 4, 0.05f, 15.0f + static_cast<float>(i / 4) * 6};
      world.instantiate(*opponent, at, opponent->transform().rotation());
    }
    world.runSeconds(4.5, kFrame);  // the countdown, the opponents released
    for (auto* bike : world.findComponents<game::AIBikeControl>()) bike->setEnabled(true);
  }
};

void BM_RaceFrameTwoMotorbikes(benchmark::State& state) {
  Race race(0);
  for (auto _ : state) race.world.tick(kFrame);
}
BENCHMARK(BM_RaceFrameTwoMotorbikes)->Unit(benchmark::kMicrosecond);

void BM_RaceFrameTwentyOpponents(benchmark::State& state) {
  Race race(19);
  for (auto _ : state) race.world.tick(kFrame);
  state.counters["per_opponent_us"] =
      benchmark::Counter(20, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceFrameTwentyOpponents)->Unit(benchmark::kMicrosecond);

}  // namespace
