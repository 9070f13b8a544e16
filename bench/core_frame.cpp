// Costs of the frame loop, tag lookups and spawning.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// Both callbacks are empty, so the benchmarks measure the engine's own work around them.
class Idle : public engine::Behaviour<Idle> {
 public:
  void update() override {}
  void fixedUpdate() override {}
};

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.createObject("o").addComponent<Idle>();
  // One tick before timing keeps first-frame work out of the figure.
  world.tick(1.0 / 60);
  for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000IdleComponents);

void BM_TagLookup50Of5000(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 5000; ++i) {
    auto& o = world.createObject("o");
    // Every hundredth object is a match, 50 of 5000; the rest share the tags Other0 to Other6.
    o.setTag(i % 100 == 0 ? "Customer" : "Other" + std::to_string(i % 7));
  }
  for (auto _ : state) {
    auto found = world.findAllWithTag("Customer");
    // Keeps the compiler from discarding the unused result.
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_TagLookup50Of5000);

void BM_SpawnAndRemoveTemplateWith10Children(benchmark::State& state) {
  engine::World world;
  auto& tpl = world.createTemplate("T");
  tpl.addComponent<Idle>();
  for (int i = 0; i < 10; ++i) world.createObject("c", &tpl).addComponent<Idle>();
  for (auto _ : state) {
    auto& copy = world.instantiate(tpl, {1, 2, 3}, engine::Quat::identity());
    world.destroy(copy);
    // The tick is inside the timed loop, so the figure covers a whole frame besides the copy and
    // its removal.
    world.tick(1.0 / 60);
  }
}
BENCHMARK(BM_SpawnAndRemoveTemplateWith10Children);

void BM_TimedActionsPending(benchmark::State& state) {
  engine::World world;
  auto& owner = world.createObject("o").addComponent<Idle>();
  // At 1/60 per tick a delay of 1e6 takes about 60 million ticks, so the actions stay pending
  // while timed. The run with 0 is the baseline.
  for (int i = 0; i < state.range(0); ++i) owner.invoke(1e6, [] {});
  for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_TimedActionsPending)->Arg(0)->Arg(10000);

}  // namespace
