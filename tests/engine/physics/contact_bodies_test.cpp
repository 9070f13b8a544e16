// Which body a contact is told to: the collider's own object and the object of the body it
// moves with (Collider::attachedRigidbody) hear it, and a collision names that body, for
// bodies on the collider's object or above it, switched off, doubled up or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Where the bodies sit above a box resting on the floor: Root > Mid > Leaf (the box).
struct Case {
  const char* name;
  // "R" dynamic body on Root, "r" one switched off; likewise "M"/"m" on Mid, "L"/"l" on Leaf.
  const char* bodies;
  // The object whose body the box moves with ("" for none).
  const char* expected;
};

class ContactBodies : public PhysicsTest, public ::testing::WithParamInterface<Case> {};

void addBodies(engine::GameObject& o, const std::string& bodies, char on, char off) {
  for (char k : bodies) {
    if (k != on && k != off) continue;
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.useGravity = false;
    if (k == off) rb.setEnabled(false);
  }
}

TEST_P(ContactBodies, TheBoxsBodyHearsItsContactsAndIsNamedInThem) {
  const Case& c = GetParam();
  auto& floorBox = floor();
  EventLog& floorLog = listen(floorBox.gameObject());
  auto& root = make("Root", {0, 0.25f, 0});
  auto& mid = world.createObject("Mid", &root);
  auto& leaf = world.createObject("Leaf", &mid);
  addBodies(root, c.bodies, 'R', 'r');
  addBodies(mid, c.bodies, 'M', 'm');
  addBodies(leaf, c.bodies, 'L', 'l');
  auto& box = leaf.addComponent<engine::BoxCollider>();
  box.size = {0.5f, 0.52f, 0.5f};
  for (engine::GameObject* o : {&root, &mid, &leaf}) listen(*o);
  frames(3);

  // Without a body the box is as static as the floor, and statics never meet.
  ASSERT_EQ(floorLog.collisions.empty(), std::string(c.expected).empty()) << c.name;
  for (const engine::Collision& hit : floorLog.collisions) {
    EXPECT_EQ(hit.rigidbody, box.attachedRigidbody()) << c.name;
    const engine::GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr;
    EXPECT_EQ(owner ? owner->name : std::string(), c.expected) << c.name;
  }
  for (const char* name : {"Root", "Mid", "Leaf"}) {
    const bool hears = !received(name, "Floor").empty();
    const bool shouldHear = *c.expected && (std::string(name) == "Leaf" || std::string(name) == c.expected);
    EXPECT_EQ(hears, shouldHear) << c.name << ": " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, ContactBodies,
    ::testing::Values(Case{"OnTheRoot", "R", "Root"}, Case{"OnTheBoxItself", "L", "Leaf"},
                      Case{"NearestWins", "RM", "Mid"}, Case{"SwitchedOffIsPassedOver", "Rm", "Root"},
                      Case{"FirstOfTwoSwitchedOffHidesTheSecond", "RmM", "Root"},
                      Case{"NoneAtAll", "", ""}, Case{"OnlySwitchedOff", "rml", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler that switches the body's object off in the middle of the step's contacts (its
// body leaves the physics at once): the contacts still being handed out name the body as
// Collider::attachedRigidbody does.
class SwitchOff : public engine::Behaviour<SwitchOff> {
 public:
  engine::GameObject* target = nullptr;
  void onCollisionEnter(const engine::Collision&) override {
    if (target) target->setActive(false);
    target = nullptr;
  }
};

TEST(ContactBodiesMidStep, ABodySwitchedOffByAHandlerIsStillNamedAsAttachedRigidbodyDoes) {
  engine::World world;
  engine::LogCapture logs;
  auto& floorObj = world.createObject("Floor");
  floorObj.transform().setPosition({0, -0.5f, 0});
  floorObj.addComponent<engine::BoxCollider>().size = {20, 1, 20};
  auto& root = world.createObject("Root");
  root.transform().setPosition({0, 0.25f, 0});
  // The body and two boxes sit on Mid; the first contact's handler switches Mid off while
  // the other box's contact is still to be handed out.
  auto& mid = world.createObject("Mid", &root);
  mid.addComponent<engine::Rigidbody>().useGravity = false;
  mid.addComponent<engine::BoxCollider>().size = {0.5f, 0.52f, 0.5f};
  auto& leaf = world.createObject("Leaf", &mid);
  leaf.transform().setLocalPosition({0.6f, 0, 0});
  leaf.addComponent<engine::BoxCollider>().size = {0.5f, 0.52f, 0.5f};
  auto& log = floorObj.addComponent<EventLog>();
  floorObj.addComponent<SwitchOff>().target = &mid;
  world.runFrames(2, 0.02);
  ASSERT_GE(log.collisions.size(), 2u);
  for (const engine::Collision& hit : log.collisions) EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
}

}  // namespace
}  // namespace physics_test
