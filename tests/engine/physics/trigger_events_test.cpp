// Trigger events: enter, one stay per physics step, exit; both sides hear them; removal
// and deactivation in the middle of a contact.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Collider;

// Moves its object along +X by `step` every physics step, like a tween would.
class Slider : public engine::Behaviour<Slider> {
 public:
  float step = 0.1f;
  void fixedUpdate() override { transform().translate({step, 0, 0}); }
};

// Runs `action` from inside a trigger handler.
class OnTrigger : public engine::Behaviour<OnTrigger> {
 public:
  std::function<void(OnTrigger&, Collider&)> enter, stay;
  void onTriggerEnter(Collider& c) override { if (enter) enter(*this, c); }
  void onTriggerStay(Collider& c) override { if (stay) stay(*this, c); }
};

class Triggers : public PhysicsTest {
 protected:
  // A 2-unit zone at the origin and a kinematic 0.5-unit box 3 units to its left that
  // slides through it at 0.1 a step: it overlaps from x = -1.25 to x = 1.25.
  void SetUp() override {
    zone = &box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    listen(zone->gameObject());
    walker = &box("Walker", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    walker->gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
    walker->gameObject().addComponent<Slider>();
    listen(walker->gameObject());
  }
  engine::BoxCollider* zone = nullptr;
  engine::BoxCollider* walker = nullptr;
};

// The events one receiver got, squeezed: runs of the same line become "line xN".
std::vector<std::string> squeeze(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  int run = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    ++run;
    if (i + 1 == lines.size() || lines[i + 1] != lines[i]) {
      out.push_back(run == 1 ? lines[i] : lines[i] + " x" + std::to_string(run));
      run = 0;
    }
  }
  return out;
}

TEST_F(Triggers, WalkingThroughGivesEnterThenOneStayPerStepThenExitToBothSides) {
  frames(70);
  // Overlap lasts 25 steps (2.5 units at 0.1): the first is the enter, the rest stays.
  std::vector<std::string> zoneSide{"Zone trigger-enter Walker", "Zone trigger-stay Walker x24",
                                    "Zone trigger-exit Walker"};
  std::vector<std::string> walkerSide{"Walker trigger-enter Zone", "Walker trigger-stay Zone x24",
                                      "Walker trigger-exit Zone"};
  EXPECT_EQ(squeeze(received("Zone")), zoneSide);
  EXPECT_EQ(squeeze(received("Walker")), walkerSide);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(Triggers, StayIsOncePerPhysicsStepNotPerFrame) {
  walker->gameObject().getComponent<Slider>()->step = 0;
  walker->transform().setPosition({0, 0, 0});
  frames(1);
  take();
  world.tick(0.06);  // three physics steps in one frame
  EXPECT_EQ(received("Zone"), std::vector<std::string>(3, "Zone trigger-stay Walker"));
  take();
  world.tick(0.01);  // not enough time for a step
  EXPECT_TRUE(events.empty());
}

TEST_F(Triggers, NeedARigidBodyOrControllerOnOneSide) {
  // Two plain colliders moved by code: neither belongs to a body, so no events.
  auto& plain = box("Plain", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
  plain.gameObject().addComponent<Slider>();
  listen(plain.gameObject());
  walker->gameObject().setActive(false);
  frames(70);
  EXPECT_TRUE(events.empty());
}

TEST_F(Triggers, ReachTheRigidBodysObjectWhenTheColliderIsOnAChild) {
  walker->gameObject().setActive(false);
  auto& bike = make("Bike", {0, 5, 0});
  auto& rb = bike.addComponent<engine::Rigidbody>();
  rb.isKinematic = true;
  listen(bike);
  auto& wheel = world.createObject("Wheel", &bike);
  wheel.transform().setLocalPosition({0, -5, 0});  // inside the zone
  wheel.addComponent<engine::SphereCollider>().radius = 0.3f;
  listen(wheel);
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone trigger-enter Wheel", "Wheel trigger-enter Zone",
                                              "Bike trigger-enter Zone"}));
  EXPECT_EQ(wheel.getComponent<engine::SphereCollider>()->attachedRigidbody(), &rb);
}

TEST_F(Triggers, RemovingAnObjectMidContactEndsItWithoutExitOrCrash) {
  auto& killer = walker->gameObject().addComponent<OnTrigger>();
  int stays = 0;
  killer.stay = [&](OnTrigger& self, Collider&) {
    if (++stays == 3) self.world().destroy(self.gameObject());
  };
  frames(70);
  auto zoneSide = squeeze(received("Zone"));
  EXPECT_EQ(zoneSide, (std::vector<std::string>{"Zone trigger-enter Walker", "Zone trigger-stay Walker x3"}));
  EXPECT_EQ(physics().colliderCount(), 1u);
  EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(Triggers, RemovingTheOtherColliderInsideAHandlerSkipsItsSide) {
  auto& zoneHandler = zone->gameObject().addComponent<OnTrigger>();
  zoneHandler.enter = [&](OnTrigger& self, Collider& other) { self.world().destroy(other); };
  frames(70);
  // The zone heard the enter first; the walker's collider was gone before its turn.
  EXPECT_EQ(events, std::vector<std::string>{"Zone trigger-enter Walker"});
}

TEST_F(Triggers, RemovingTheTriggerInItsOwnEnterHandlerIsSafe) {
  auto& zoneHandler = zone->gameObject().addComponent<OnTrigger>();
  zoneHandler.enter = [&](OnTrigger& self, Collider&) { self.world().destroy(self.gameObject()); };
  frames(70);
  // The removal takes effect at the end of the frame; both sides heard this step's enter.
  EXPECT_EQ(events, (std::vector<std::string>{"Zone trigger-enter Walker", "Walker trigger-enter Zone"}));
}

TEST_F(Triggers, DeactivatingOneSideSendsExitToTheOtherAndReactivatingEntersAgain) {
  auto& slider = *walker->gameObject().getComponent<Slider>();
  slider.step = 0;
  walker->transform().setPosition({0, 0, 0});
  frames(2);
  walker->gameObject().setActive(false);
  frames(2);
  walker->gameObject().setActive(true);
  frames(1);
  EXPECT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-enter Walker", "Zone trigger-stay Walker",
                                                        "Zone trigger-exit Walker", "Zone trigger-enter Walker"}));
  // The inactive side hears nothing while it is away.
  EXPECT_EQ(received("Walker"), (std::vector<std::string>{"Walker trigger-enter Zone", "Walker trigger-stay Zone",
                                                          "Walker trigger-enter Zone"}));
}

TEST_F(Triggers, DisablingTheColliderEndsTheContactWithExit) {
  walker->gameObject().getComponent<Slider>()->step = 0;
  walker->transform().setPosition({0, 0, 0});
  frames(1);
  walker->setEnabled(false);
  frames(2);
  EXPECT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-enter Walker", "Zone trigger-exit Walker"}));
}

TEST_F(Triggers, AControllerWalkingIntoAZoneTriggersIt) {
  walker->gameObject().setActive(false);
  floor();
  auto& player = character({-3, 0, 0});
  listen(player.gameObject());
  for (int i = 0; i < 60; ++i) {
    player.Move({0.1f, -0.05f, 0});
    frames(1);
  }
  auto zoneSide = squeeze(received("Zone"));
  ASSERT_EQ(zoneSide.size(), 3u);
  EXPECT_EQ(zoneSide[0], "Zone trigger-enter Player");
  EXPECT_EQ(zoneSide[1].rfind("Zone trigger-stay Player x", 0), 0u);
  EXPECT_EQ(zoneSide[2], "Zone trigger-exit Player");
  // The player's side, leaving out its contact with the floor.
  auto playerSide = squeeze(received("Player", "Zone"));
  ASSERT_EQ(playerSide.size(), 3u);
  EXPECT_EQ(playerSide[0], "Player trigger-enter Zone");
  EXPECT_EQ(playerSide[2], "Player trigger-exit Zone");
}

TEST_F(Triggers, StaticTriggerMovedByCodeIsFollowed) {
  walker->gameObject().getComponent<Slider>()->step = 0;
  zone->transform().setPosition({10, 0, 0});
  frames(2);
  EXPECT_TRUE(events.empty());
  zone->transform().setPosition({-3, 0, 0});
  frames(1);
  EXPECT_EQ(received("Zone"), std::vector<std::string>{"Zone trigger-enter Walker"});
}

}  // namespace
}  // namespace physics_test
