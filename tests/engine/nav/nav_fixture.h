#pragma once
// A small shop floor for navigation tests: a 20 x 20 floor whose top is at y = 0, and
// helpers to put obstacles and agents on it and run the frame loop at a fixed step.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_system.h"

namespace navtest {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

class NavFloor : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setConsole(false); }

  // A solid box of navigation geometry centred at `center`.
  engine::GameObject& box(const std::string& name, Vec3 center, Vec3 size, bool walkable) {
    auto& o = world.createObject(name);
    o.transform().setPosition(center);
    auto& src = o.addComponent<engine::NavMeshSource>();
    src.size = size;
    src.walkable = walkable;
    return o;
  }
  void floor() { box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}, true); }
  // A table 0.8 high standing on the floor.
  void table(Vec3 at, Vec3 footprint) { box("Table", {at.x, 0.4f, at.z}, {footprint.x, 0.8f, footprint.z}, false); }

  engine::NavSystem& nav() { return world.system<engine::NavSystem>(); }
  bool buildFromScene() { return nav().buildFromScene(); }

  engine::NavMeshAgent& agent(Vec3 at, const std::string& name = "Shopper") {
    auto& o = world.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<engine::NavMeshAgent>();
  }

  // Runs frames until the agent reports it is standing still at its destination, or the
  // time runs out; returns the seconds taken (or `limit`).
  double walk(engine::NavMeshAgent& a, double limit = 20) {
    double t = 0;
    world.tick(kFrame);
    t += kFrame;
    while (t < limit && (a.pathPending() || a.velocity().sqrLength() > 0)) {
      world.tick(kFrame);
      t += kFrame;
    }
    return t;
  }

  static Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
  static float flatDistance(Vec3 a, Vec3 b) { return engine::distance(flat(a), flat(b)); }

  engine::LogCapture logs;
  engine::World world;
};

}  // namespace navtest
