// The carry stack's frame: a full stack re-sent every frame and every goods tag scanned
// over the whole scene; and a restock tick over a point that has spawned many goods.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/shopfloor/table_spawn.h"

namespace {

// A player holding a full stack of 5 tyres, with `goods` more goods of four kinds lying
// about the floor (a few in range). One iteration is one frame.
void BM_CarryStackFrame(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::ScopedPrefs prefs;
  engine::Prefs::setInt(game::keys::BawaItemSkill, 5);
  engine::World world;
  engine::GameObject& player = world.createObject("Player");
  auto& magnet = player.addComponent<game::Magnet>();
  magnet.player = &player;
  magnet.itemTags = {"Ban", "Knalpot", "Oli", "ItemBengkel"};
  magnet.moneyTags = "Uang";
  const char* kinds[] = {"Ban", "Knalpot", "Oli", "ItemBengkel"};
  for (int i = 0; i < 5; ++i) world.createObject("Ban").setTag("Ban");
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& g = world.createObject("Barang");
    g.setTag(kinds[i % 4]);
    g.transform().setPosition({static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40)});
  }
  world.tick(1.0 / 60);
  {
    // The refusal lines are part of the frame's cost, but not worth keeping.
    engine::LogCapture quiet;
    for (auto _ : state) {
      world.tick(1.0 / 60);
      quiet.clear();
    }
  }
  state.counters["carried"] = static_cast<double>(magnet.itemsInStack.size());
}
BENCHMARK(BM_CarryStackFrame)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A restock tick once the point has spawned `spawned` goods, all but three taken away.
void BM_RestockTick(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::World world;
  engine::GameObject& point = world.createObject("Restock");
  auto& spawn = point.addComponent<game::TableSpawn>();
  spawn.spawnInterval = 1.0f / 60;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& p = world.createObject("Posisi", &point);
    p.transform().setPosition({static_cast<float>(i), 0, 0});
    spawn.posisiItem.emplace_back(p);
  }
  spawn.itemPrefabs.emplace_back(world.createTemplate("Ban"));
  // Every tick fills a position; moving the good off it keeps the point spawning.
  while (static_cast<int64_t>(spawn.storedItems().size()) < state.range(0)) {
    world.tick(1.0 / 60);
    for (const engine::ObjectRef& r : spawn.storedItems())
      if (r && r->transform().position().y == 0) r->transform().setPosition({0, 5, 0});
  }
  for (auto _ : state) {
    bool free = spawn.IsPositionEmpty(2);
    benchmark::DoNotOptimize(free);
  }
}
BENCHMARK(BM_RestockTick)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
