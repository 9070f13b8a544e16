// One physics step of a busy shop floor: 200 trigger volumes (table slots, zones, stands)
// and 50 kinematic bodies (shoppers, bikes) moving through them, events included.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// Counts the trigger calls so the dispatch is real work.
class Counter : public engine::Behaviour<Counter> {
 public:
  long long* calls = nullptr;
  void onTriggerEnter(engine::Collider&) override { ++*calls; }
  void onTriggerStay(engine::Collider&) override { ++*calls; }
  void onTriggerExit(engine::Collider&) override { ++*calls; }
  void onCollisionEnter(const engine::Collision&) override { ++*calls; }
  void onCollisionStay(const engine::Collision&) override { ++*calls; }
};

struct ShopFloor {
  engine::World world;
  std::vector<engine::GameObject*> movers;
  long long calls = 0;
  float t = 0;

  ShopFloor() {
    // 20 x 10 zones of 2 units, 3 apart: about 60 x 30 units of floor.
    for (int i = 0; i < 200; ++i) {
      auto& o = world.createObject("Zone");
      o.transform().setPosition({(i % 20) * 3.0f, 0, (i / 20) * 3.0f});
      auto& c = o.addComponent<engine::BoxCollider>();
      c.size = {2, 2, 2};
      c.isTrigger = true;
      o.addComponent<Counter>().calls = &calls;
    }
    for (int i = 0; i < 50; ++i) {
      auto& o = world.createObject("Shopper");
      o.addComponent<engine::CapsuleCollider>().radius = 0.3f;
      o.addComponent<engine::Rigidbody>().isKinematic = true;
      movers.push_back(&o);
    }
    place();
    world.system<engine::PhysicsWorld>().fixedStep(0.02f);
  }
  // Each shopper walks its own circle across the floor.
  void place() {
    for (size_t i = 0; i < movers.size(); ++i) {
      float a = t * 0.5f + static_cast<float>(i);
      float cx = 5.0f + (i % 10) * 5.0f, cz = 5.0f + (i / 10) * 5.0f;
      movers[i]->transform().setPosition({cx + 4 * std::cos(a), 0, cz + 4 * std::sin(a)});
    }
  }
};

void BM_PhysicsStep200Triggers50KinematicBodies(benchmark::State& state) {
  ShopFloor floor;
  auto& physics = floor.world.system<engine::PhysicsWorld>();
  for (auto _ : state) {
    floor.t += 0.02f;
    floor.place();
    physics.fixedStep(0.02f);
  }
  state.counters["triggerCallsPerStep"] =
      benchmark::Counter(static_cast<double>(floor.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep200Triggers50KinematicBodies)->Unit(benchmark::kMicrosecond);

// A bad scene: 1,000 dynamic boxes spawned in one spot, every one touching every other
// (about half a million pairs). The contact cap must keep a step short and small.
void BM_PhysicsStep1000OverlappingBodies(benchmark::State& state) {
  engine::World world;
  long long calls = 0;
  for (int i = 0; i < 1000; ++i) {
    auto& o = world.createObject("Pile");
    o.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    o.addComponent<engine::Rigidbody>();
    o.addComponent<Counter>().calls = &calls;
  }
  auto& physics = world.system<engine::PhysicsWorld>();
  for (auto _ : state) physics.fixedStep(0.02f);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["contactCallsPerStep"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["maxRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PhysicsStep1000OverlappingBodies)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
