// Per-frame costs of the game core: the balance label read from the saved settings every
// frame, the shop-area registry re-parsing the saved list every frame until the four areas
// are bought, and a shopper payment's pickups spawned and cleared.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/core/game_managers.h"
#include "game/shopfloor/tempat_expand.h"

namespace {

constexpr double kFrame = 1.0 / 60;

game::GameManagers& addManager(engine::World& world) {
  auto& gm = world.createObject("GameManager").addComponent<game::GameManagers>();
  gm.moneyText = &world.createObject("Money").addComponent<engine::ui::Text>();
  gm.StatusToko = &world.createObject("Status").addComponent<engine::ui::Text>();
  gm.btnStatusToko = {&world.createObject("Buka"), &world.createObject("Tutup")};
  gm.audioClips = {{"click", 0}, {"coin", 0}};
  gm.moneyDropLocation = &world.createObject("Drop");
  gm.moneyPrefab = &world.createTemplate("Uang");
  gm.moneyPrefab->setTag("Money");
  return gm;
}

void BM_MoneyDisplayFrame(benchmark::State& state) {
  engine::ScopedPrefs prefs;
  engine::World world;
  addManager(world);
  engine::Prefs::setInt("PlayerMoney", 123456);
  world.tick(kFrame);
  for (auto _ : state) world.tick(kFrame);
}
BENCHMARK(BM_MoneyDisplayFrame);

// state.range(0) pieces in "SavedIDTempat", none of them completing the four areas.
void BM_AreaReplayFrame(benchmark::State& state) {
  engine::ScopedPrefs prefs;
  engine::World world;
  auto& registry = world.createObject("Areas").addComponent<game::ExpandTempat>();
  for (int id = 0; id < 7; ++id) {
    game::Tempat area;
    area.IDTempat = id;
    for (int look = 0; look < 3; ++look) area.Meja.emplace_back(&world.createObject("Meja"));
    registry.tempatList.push_back(area);
  }
  std::string saved;
  for (int i = 0; i < state.range(0); ++i) saved += "," + std::to_string(i % 4);
  engine::Prefs::setString("SavedIDTempat", saved);
  world.tick(kFrame);
  for (auto _ : state) world.tick(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AreaReplayFrame)->Arg(4)->Arg(64)->Arg(1024);

void BM_PaymentWithPickupSpawnedAndCleared(benchmark::State& state) {
  engine::ScopedPrefs prefs;
  engine::World world;
  auto& gm = addManager(world);
  world.tick(kFrame);
  for (auto _ : state) {
    gm.AddMoney(50);
    for (engine::GameObject* pickup : world.findAllWithTag("Money")) world.destroy(*pickup);
    world.tick(kFrame);
  }
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_PaymentWithPickupSpawnedAndCleared);

}  // namespace
