// 1,000 ray casts across a shop floor of 250 colliders (floor, tables, shoppers, zones).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// Builds one fixed scene of colliders and a list of query origins and directions, then times
// batches of physics queries against it. Each benchmark constructs its own scene before its timed
// loop, so setup stays out of the figures. Both walk the same origins, but only the ray casts use
// the directions.
struct Scene {
  engine::World world;
  std::vector<engine::Vec3> origins, directions;

  Scene() {
    auto& floor = world.createObject("Floor");
    floor.transform().setPosition({30, -0.5f, 15});
    floor.addComponent<engine::BoxCollider>().size = {80, 1, 50};
    for (int i = 0; i < 200; ++i) {
      // Odd i gives a solid table, even i a trigger zone. With 20 to a row, i = 23 lands at x = 9,
      // z = 3.
      auto& o = world.createObject(i % 2 ? "Meja" : "Zone");
      o.transform().setPosition({(i % 20) * 3.0f, 0.5f, (i / 20) * 3.0f});
      auto& c = o.addComponent<engine::BoxCollider>();
      c.isTrigger = i % 2 == 0;
    }
    for (int i = 0; i < 49; ++i) {
      auto& o = world.createObject("Shopper");
      o.transform().setPosition({1.5f + (i % 7) * 8.0f, 1, 1.5f + (i / 7) * 4.0f});
      o.addComponent<engine::CapsuleCollider>().radius = 0.3f;
      o.addComponent<engine::Rigidbody>().isKinematic = true;
    }
    world.system<engine::PhysicsWorld>().fixedStep(0.02f);
    // Rays like a shopper's look ahead and a camera's pick: from 1 unit up, level or down.
    engine::Random random(7);
    for (int i = 0; i < 1000; ++i) {
      origins.push_back({random.range(0.0f, 60.0f), 1.0f, random.range(0.0f, 30.0f)});
      // Before normalizing, {1, -0.5, 0} drops 1 unit over 2 across, so it meets the floor's top
      // at y = 0 after about 2.24 units, well within the 20-unit cast.
      directions.push_back(engine::Vec3{random.range(-1.0f, 1.0f), random.range(-0.5f, 0.0f),
                                        random.range(-1.0f, 1.0f)}.normalized());
    }
  }
};

void BM_Raycast1000(benchmark::State& state) {
  Scene scene;
  auto& physics = scene.world.system<engine::PhysicsWorld>();
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.origins.size(); ++i) {
      engine::RaycastHit hit;
      hits += physics.raycast(scene.origins[i], scene.directions[i], hit, 20);
    }
  }
  benchmark::DoNotOptimize(hits);
  // Hits add up over all iterations; kAvgIterations divides them back to one pass of 1,000 rays.
  state.counters["hitsPer1000"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere1000(benchmark::State& state) {
  Scene scene;
  auto& physics = scene.world.system<engine::PhysicsWorld>();
  size_t found = 0;
  for (auto _ : state)
    for (size_t i = 0; i < scene.origins.size(); ++i) found += physics.overlapSphere(scene.origins[i], 0.5f).size();
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

}  // namespace
