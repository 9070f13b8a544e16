// Navigation costs in a shop-like floor: 30 x 20 m with walls, a counter and twelve tables.
// One frame of 50 agents walking to random destinations, and the mesh build itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/nav/nav_system.h"

namespace {

using engine::Vec3;

void addBox(engine::World& w, Vec3 center, Vec3 size, bool walkable) {
  auto& o = w.createObject(walkable ? "Floor" : "Obstacle");
  o.transform().setPosition(center);
  auto& s = o.addComponent<engine::NavMeshSource>();
  s.size = size;
  s.walkable = walkable;
}

void buildShop(engine::World& w) {
  addBox(w, {0, -0.1f, 0}, {30, 0.2f, 20}, true);
  // Outer walls and a counter.
  addBox(w, {0, 1.5f, -10}, {30, 3, 0.2f}, false);
  addBox(w, {0, 1.5f, 10}, {30, 3, 0.2f}, false);
  addBox(w, {-15, 1.5f, 0}, {0.2f, 3, 20}, false);
  addBox(w, {15, 1.5f, 0}, {0.2f, 3, 20}, false);
  addBox(w, {10, 0.5f, -6}, {4, 1, 0.8f}, false);
  // Four rows of three tables.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      addBox(w, {-10.0f + 6.0f * static_cast<float>(col), 0.4f, -6.0f + 4.0f * static_cast<float>(row)},
             {2.4f, 0.8f, 1.0f}, false);
}

Vec3 randomSpot(engine::World& w) {
  return {w.random().range(-14.0f, 14.0f), 0, w.random().range(-9.5f, 9.5f)};
}

void BM_FrameWith50WalkingAgents(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::World world;
  world.random().seed(7);
  buildShop(world);
  auto& nav = world.system<engine::NavSystem>();
  if (!nav.buildFromScene()) state.SkipWithError("mesh build failed");
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    auto& o = world.createObject("Shopper" + std::to_string(i));
    o.transform().setPosition(randomSpot(world));
    agents.push_back(&o.addComponent<engine::NavMeshAgent>());
    agents.back()->SetDestination(randomSpot(world));
  }
  // Past the start-up, so the frames measured are walking frames.
  for (int i = 0; i < 60; ++i) world.tick(1.0 / 60);
  for (auto _ : state) {
    // Arrived agents pick a new destination, as shoppers move on from table to cashier.
    for (auto* a : agents)
      if (!a->pathPending() && a->velocity().sqrLength() == 0) a->SetDestination(randomSpot(world));
    world.tick(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWith50WalkingAgents)->Unit(benchmark::kMicrosecond);

void BM_BuildShopFloorMesh(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::World world;
  buildShop(world);
  engine::NavGeometry geometry = engine::collectSceneGeometry(world);
  for (auto _ : state) {
    engine::NavMesh mesh;
    if (!mesh.build(geometry, engine::NavSettings{})) state.SkipWithError("mesh build failed");
    benchmark::DoNotOptimize(mesh.polygonCount());
  }
}
BENCHMARK(BM_BuildShopFloorMesh)->Unit(benchmark::kMillisecond);

}  // namespace
