// Bodies at rest sleep: the physics stops integrating them and testing them against other
// resting or static things, and keeps their contacts as they were. Whatever would make an
// awake body do something else must wake them. Each case lets a body rest well past the
// two seconds a body needs to fall asleep, then acts on it or near it, and expects what an
// awake body does.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Each table row builds a scene, lets it idle for kRest steps, throws away the events so far,
// applies one change and looks for one event line afterwards. RestingBodiesTable republishes the
// fixture's protected helpers so that the row lambdas, which are not members, can call them. The
// plain tests at the end check what one event line cannot show: a stay on every step, a fall once
// the support goes, and no drift. Events must be drained between resting and acting, or one from
// the settling phase could satisfy a row.
class RestingBodies : public PhysicsTest {
 protected:
  static constexpr int kRest = 200;  // four seconds of steps

  // A body that only code moves, like a parked service bike.
  engine::Rigidbody& parked(engine::BoxCollider& c) {
    auto& rb = c.gameObject().addComponent<engine::Rigidbody>();
    // The body stays dynamic; only the missing gravity and the frozen axes hold it. Rows that need
    // it to move loosen the constraints to FreezeRotation.
    rb.useGravity = false;
    rb.constraints = engine::RigidbodyConstraints::FreezeAll;
    return rb;
  }
  engine::Rigidbody& kinematic(engine::BoxCollider& c) {
    auto& rb = c.gameObject().addComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    return rb;
  }
  // A box with gravity resting on a floor.
  engine::Rigidbody& crate(engine::BoxCollider& c) { return c.gameObject().addComponent<engine::Rigidbody>(); }
};

// The name must exist, since the result is dereferenced unchecked. One row looks up a switched-off
// box, so the lookup has to reach inactive objects too.
engine::GameObject& find(engine::World& w, const char* name) { return *w.find(name); }

}  // namespace

// Runs the table inside a fixture that reaches the protected helpers.
class RestingBodiesTable : public RestingBodies {
 public:
  using RestingBodies::box;
  using RestingBodies::character;
  using RestingBodies::crate;
  using RestingBodies::floor;
  using RestingBodies::events;
  using RestingBodies::frames;
  using RestingBodies::kinematic;
  using RestingBodies::listen;
  using RestingBodies::parked;
  using RestingBodies::take;
  using RestingBodies::world;
  using RestingBodies::kRest;
};

namespace {

// build and act share no variables, so act finds its objects again by name. The expected line
// starts with the object passed to listen.
struct Case {
  const char* name;
  std::function<void(RestingBodiesTable&)> build;
  std::function<void(RestingBodiesTable&)> act;
  const char* expected;  // a line among the events of the 30 steps after the action
};

const Case kCases[] = {
    {"a static box moved against a parked body",
     [](RestingBodiesTable& t) {
       t.listen(t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2})).gameObject());
       // The bike spans x -0.5 to 0.5. Moved to 0.9, the crate starts at 0.4 and overlaps it by
       // 0.1.
       t.box("Crate", {5, 1, 0}, {1, 1, 1});
     },
     [](RestingBodiesTable& t) { find(t.world, "Crate").transform().setPosition({0.9f, 1, 0}); },
     "Bike collision-enter Crate"},
    {"a static box appearing against a parked body",
     [](RestingBodiesTable& t) {
       t.listen(t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2})).gameObject());
       // Already placed in its overlap but switched off, so activation is the only change the
       // resting body can react to.
       t.box("Crate", {0.9f, 1, 0}, {1, 1, 1}).gameObject().setActive(false);
     },
     [](RestingBodiesTable& t) { find(t.world, "Crate").setActive(true); },
     "Bike collision-enter Crate"},
    {"a static trigger moved onto a resting kinematic body",
     [](RestingBodiesTable& t) {
       t.listen(t.kinematic(t.box("Cart", {0, 1, 0}, {1, 1, 1})).gameObject());
       t.box("Zone", {6, 1, 0}, {2, 2, 2}, true);
     },
     [](RestingBodiesTable& t) { find(t.world, "Zone").transform().setPosition({0, 1, 0}); },
     "Cart trigger-enter Zone"},
    {"a static box moved into a parked body's trigger",
     [](RestingBodiesTable& t) {
       auto& bike = t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2})).gameObject();
       auto& reach = t.world.createObject("Reach", &bike);
       auto& zone = reach.addComponent<engine::BoxCollider>();
       // The zone reaches x = 1.5 while the bike's solid side ends at 0.5. The crate arrives
       // spanning 0.95 to 1.45, inside the trigger but clear of the solid box, so only a trigger
       // event can result.
       zone.size = {3, 2, 4};
       zone.isTrigger = true;
       t.listen(bike);
       t.box("Crate", {6, 1, 0}, {0.5f, 0.5f, 0.5f});
     },
     [](RestingBodiesTable& t) { find(t.world, "Crate").transform().setPosition({1.2f, 1, 0}); },
     "Bike trigger-enter Crate"},
    {"a resting kinematic body moved by code into a zone",
     [](RestingBodiesTable& t) {
       t.listen(t.kinematic(t.box("Cart", {0, 1, 0}, {1, 1, 1})).gameObject());
       t.box("Zone", {6, 1, 0}, {2, 2, 2}, true);
     },
     [](RestingBodiesTable& t) { find(t.world, "Cart").transform().setPosition({6, 1, 0}); },
     "Cart trigger-enter Zone"},
    {"a parked body teleported into a zone",
     [](RestingBodiesTable& t) {
       t.listen(t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2})).gameObject());
       t.box("Zone", {6, 1, 0}, {2, 2, 2}, true);
     },
     [](RestingBodiesTable& t) { find(t.world, "Bike").transform().setPosition({6, 1, 0}); },
     "Bike trigger-enter Zone"},
    {"a parked body set moving toward a zone",
     [](RestingBodiesTable& t) {
       auto& rb = t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2}));
       rb.constraints = engine::RigidbodyConstraints::FreezeRotation;
       t.listen(rb.gameObject());
       // The zone starts at x = 1, 0.5 from the bike's side. At 5 units/s a step covers 0.1, so
       // about 5 of the 30 steps are enough.
       t.box("Zone", {2, 1, 0}, {2, 2, 2}, true);
     },
     [](RestingBodiesTable& t) { find(t.world, "Bike").getComponent<engine::Rigidbody>()->velocity = {5, 0, 0}; },
     "Bike trigger-enter Zone"},
    {"a parked body pushed toward a zone",
     [](RestingBodiesTable& t) {
       auto& rb = t.parked(t.box("Bike", {0, 1, 0}, {1, 1, 2}));
       rb.constraints = engine::RigidbodyConstraints::FreezeRotation;
       t.listen(rb.gameObject());
       t.box("Zone", {2, 1, 0}, {2, 2, 2}, true);
     },
     [](RestingBodiesTable& t) {
       find(t.world, "Bike").getComponent<engine::Rigidbody>()->AddForce({5, 0, 0}, engine::ForceMode::VelocityChange);
     },
     "Bike trigger-enter Zone"},
    {"a parked body let go to fall onto a pad",
     [](RestingBodiesTable& t) {
       auto& rb = t.parked(t.box("Bike", {0, 2, 0}, {1, 1, 2}));
       t.listen(rb.gameObject());
       // The pad's top is at 0.5 and the bike's underside at 1.5. Falling 1 unit takes about 23
       // steps, which leaves little room in the 30 that follow.
       t.box("Pad", {0, 0, 0}, {4, 1, 4});
     },
     [](RestingBodiesTable& t) {
       auto* rb = find(t.world, "Bike").getComponent<engine::Rigidbody>();
       // Both changes are needed: frozen axes would hold the body against gravity, and without
       // gravity nothing would pull it down.
       rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
       rb->useGravity = true;
     },
     "Bike collision-enter Pad"},
    {"a controller walking into a parked body",
     [](RestingBodiesTable& t) {
       t.floor();
       t.listen(t.parked(t.box("Bike", {2, 1, 0}, {1, 2, 2})).gameObject());
       t.character({0, 0, 0});
     },
     [](RestingBodiesTable& t) {
       // Move has to be called once per frame, so this action runs its own 30 steps and its events
       // cover 60 in all. At 0.05 a step the walk could cover 1.5 units.
       for (int i = 0; i < 30; ++i) {
         find(t.world, "Player").getComponent<engine::CharacterController>()->Move({0.05f, -0.01f, 0});
         t.frames(1);
       }
     },
     "Bike collision-enter Player"},
};

class RestingBodiesWakeOn : public ::testing::TestWithParam<Case> {};

TEST_P(RestingBodiesWakeOn, WhatWouldMoveAnAwakeBody) {
  // A local fixture can be handed to the row lambdas. It needs a TestBody to be instantiable, and
  // since GoogleTest does not run it, its SetUp is not called.
  struct Run : RestingBodiesTable {
    void TestBody() override {}
  } t;
  const Case& c = GetParam();
  c.build(t);
  t.frames(RestingBodiesTable::kRest);
  t.take();
  c.act(t);
  t.frames(30);
  const auto got = t.take();
  // Only presence is checked: other events and repeats of the line are allowed.
  EXPECT_NE(std::find(got.begin(), got.end(), std::string(c.expected)), got.end())
      << c.name << ": expected \"" << c.expected << "\"";
}

// GoogleTest allows no spaces in test names, so rows are named by index; inserting a row renumbers
// those after it. The readable name appears in the failure message.
INSTANTIATE_TEST_SUITE_P(Cases, RestingBodiesWakeOn, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace

TEST_F(RestingBodies, AParkedBodyInAZoneHearsOneStayEveryStepWhileItRests) {
  auto& bike = parked(box("Bike", {0, 1, 0}, {1, 1, 2}));
  listen(bike.gameObject());
  box("Zone", {0, 1, 0}, {4, 4, 4}, true);
  frames(kRest);
  take();
  frames(100);
  // Comparing the whole list makes a skipped step, a double stay or a stray exit fail. The enter
  // was drained by the take above.
  EXPECT_EQ(received("Bike"), std::vector<std::string>(100, "Bike trigger-stay Zone"));
}

TEST_F(RestingBodies, ABoxOnAFloorThatGoesAwayFalls) {
  auto& ground = floor();
  auto& rb = crate(box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
  frames(kRest);
  const float rested = rb.transform().position().y;
  EXPECT_NEAR(rested, 0.5f, 0.05f);
  ground.gameObject().setActive(false);
  // Ten steps of free fall drop about 0.2, twice the margin checked below; a body left asleep
  // would not move at all.
  frames(10);
  EXPECT_LT(rb.transform().position().y, rested - 0.1f);
}

TEST_F(RestingBodies, ABoxOnAnotherThatIsDestroyedFalls) {
  floor();
  auto& lower = crate(box("Lower", {0, 0.5f, 0}, {1, 1, 1}));
  auto& upper = crate(box("Upper", {0, 1.5f, 0}, {1, 1, 1}));
  frames(kRest);
  const float rested = upper.transform().position().y;
  world.destroy(lower.gameObject());
  // The support here is itself a resting body, not a static one. Twenty steps drop the upper box
  // about 0.8, still short of the floor 1 unit below its resting place.
  frames(20);
  EXPECT_LT(upper.transform().position().y, rested - 0.3f);
}

TEST_F(RestingBodies, ARestingBoxStaysWhereItRests) {
  floor();
  auto& rb = crate(box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
  frames(kRest);
  const Vec3 rested = rb.transform().position();
  frames(kRest);
  EXPECT_NEAR(rb.transform().position().y, rested.y, 1e-3f);
  EXPECT_NEAR(rb.transform().position().x, rested.x, 1e-3f);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace physics_test
