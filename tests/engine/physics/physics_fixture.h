#pragma once
// A headless scene with one physics step per frame and a recorder of contact events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using engine::Vec3;

// Writes "<object> <event> <other object>" for every contact handler it receives.
class EventLog : public engine::Behaviour<EventLog> {
 public:
  std::vector<std::string>* out = nullptr;
  std::vector<engine::Collision> collisions;  // every collision received, in order

  void onTriggerEnter(engine::Collider& c) override { note("trigger-enter", c); }
  void onTriggerStay(engine::Collider& c) override { note("trigger-stay", c); }
  void onTriggerExit(engine::Collider& c) override { note("trigger-exit", c); }
  void onCollisionEnter(const engine::Collision& c) override { noteHit("collision-enter", c); }
  void onCollisionStay(const engine::Collision& c) override { noteHit("collision-stay", c); }
  void onCollisionExit(const engine::Collision& c) override { noteHit("collision-exit", c); }

 private:
  void note(const char* what, engine::Collider& c) {
    if (out) out->push_back(gameObject().name + " " + what + " " + c.gameObject().name);
  }
  void noteHit(const char* what, const engine::Collision& c) {
    collisions.push_back(c);
    if (out) out->push_back(gameObject().name + " " + what + " " + c.gameObject->name);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame

  engine::World world;
  engine::LogCapture logs;
  std::vector<std::string> events;

  engine::PhysicsWorld& physics() { return world.system<engine::PhysicsWorld>(); }

  engine::GameObject& make(const std::string& name, Vec3 position) {
    auto& o = world.createObject(name);
    o.transform().setPosition(position);
    return o;
  }
  engine::BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    auto& o = make(name, position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  EventLog& listen(engine::GameObject& o) {
    auto& l = o.addComponent<EventLog>();
    l.out = &events;
    return l;
  }
  // A floor: a flat static box whose top is at y = 0.
  engine::BoxCollider& floor(float halfSize = 50) {
    return box("Floor", {0, -0.5f, 0}, {halfSize * 2, 1, halfSize * 2});
  }
  // A walking character whose feet stand at `feet`.
  engine::CharacterController& character(Vec3 feet) {
    auto& o = make("Player", feet + Vec3{0, 1.0f, 0});
    o.setTag("Player");
    return o.addComponent<engine::CharacterController>();
  }
  void frames(int n) { world.runFrames(n, kFrame); }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  // Events that `name` received (only those about `other`, when given).
  std::vector<std::string> received(const std::string& name, const std::string& other = "") const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.rfind(name + " ", 0) == 0 && (other.empty() || e.ends_with(" " + other))) out.push_back(e);
    return out;
  }
};

// A character controller put on the floor at the origin, moved as the game's walkers move it.
class ControllerTest : public PhysicsTest {
 protected:
  void standOnFloor() {
    floor();
    player = &character({0, 0, 0});
  }
  // Lets the controller find the floor.
  void settle() {
    player->Move({0, -0.1f, 0});
    frames(1);
  }
  // Walks `steps` frames by `step` each, with a little gravity as the game's walkers do.
  void walk(Vec3 step, int steps) {
    for (int i = 0; i < steps; ++i) {
      player->Move(step + Vec3{0, -0.05f, 0});
      frames(1);
    }
  }
  engine::CharacterController* player = nullptr;
};

}  // namespace physics_test
