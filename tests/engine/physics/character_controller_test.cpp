// The character controller: stopped by walls and sliding along them, steps, slopes,
// ground, teleports, and the collision events of what it walks into.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::CollisionFlags;

class Controller : public ControllerTest {
 protected:
  void SetUp() override {
    standOnFloor();
    listen(player->gameObject());
    settle();
  }
  Vec3 feet() const { return player->transform().position() - Vec3{0, 1, 0}; }
};

TEST_F(Controller, StandsOnTheFloorAndIsGrounded) {
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(feet().y, 0.0f, 0.01f);
  walk({0, 0, 0}, 10);
  EXPECT_NEAR(feet().y, 0.0f, 0.01f);
  EXPECT_TRUE(player->collisionFlags() & CollisionFlags::Below);
}

TEST_F(Controller, IsStoppedByAWall) {
  // Wall face at x = 2; the capsule's radius keeps its centre at x = 1.5.
  box("Wall", {2.5f, 1, 0}, {1, 4, 10});
  walk({0.2f, 0, 0}, 20);
  EXPECT_NEAR(player->transform().position().x, 1.5f, 0.01f);
  EXPECT_TRUE(player->collisionFlags() & CollisionFlags::Sides);
  EXPECT_NEAR(player->velocity().x, 0.0f, 0.01f);
}

TEST_F(Controller, SlidesAlongAWallWhenWalkingIntoItAtAnAngle) {
  box("Wall", {2.5f, 1, 0}, {1, 4, 40});
  walk({0.2f, 0, 0.2f}, 20);  // 4 units along z if nothing were in the way
  Vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, 1.5f, 0.01f);
  // The part of the motion along the wall is kept; only the part into it is lost.
  EXPECT_NEAR(p.z, 4.0f, 0.05f);
}

TEST_F(Controller, StepsUpALowLedgeButNotAHighOne) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.height);
    auto& ledge = box("Ledge", {3, c.height / 2, 0}, {2, c.height, 4});
    player->transform().setPosition({0, 1, 0});
    settle();
    walk({0.2f, 0, 0}, 20);
    if (c.climbs) {
      EXPECT_NEAR(feet().y, c.height, 0.02f);
      EXPECT_GT(player->transform().position().x, 3.0f);
    } else {
      EXPECT_NEAR(feet().y, 0.0f, 0.02f);
      EXPECT_NEAR(player->transform().position().x, 1.5f, 0.02f);
    }
    world.destroy(ledge.gameObject());
    frames(1);
  }
}

TEST_F(Controller, WalksUpAGentleRampAndNotASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{20, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    // A long slab tilted about z, its low edge buried in the floor near x = 1.5.
    auto& ramp = box("Ramp", {0, 0, 0}, {12, 0.2f, 6});
    float rad = c.degrees * engine::kDeg2Rad;
    ramp.transform().setPosition({1.5f + 6 * std::cos(rad), 6 * std::sin(rad), 0});
    ramp.transform().setEulerAngles({0, 0, c.degrees});
    player->transform().setPosition({-1, 1, 0});
    settle();
    walk({0.1f, 0, 0}, 40);
    if (c.climbs) EXPECT_GT(feet().y, 0.5f);
    else EXPECT_LT(feet().y, 0.35f);  // at most the step height up its foot
    world.destroy(ramp.gameObject());
    frames(1);
  }
}

TEST_F(Controller, FollowsATeleportByCode) {
  player->transform().setPosition({10, 1, 10});
  walk({0.1f, 0, 0}, 1);
  EXPECT_NEAR(player->transform().position().x, 10.1f, 0.01f);
  EXPECT_NEAR(player->transform().position().z, 10.0f, 0.01f);
}

TEST_F(Controller, FallsWhenWalkingOffAnEdgeAndIsNotGroundedInTheAir) {
  player->transform().setPosition({0, 5, 0});
  player->Move({0.1f, -0.05f, 0});
  EXPECT_FALSE(player->isGrounded());
  EXPECT_NEAR(player->transform().position().y, 4.95f, 0.001f);
}

TEST_F(Controller, HitsARigidBodysColliderAndBothSidesGetTheCollision) {
  auto& bike = box("Bike", {2.5f, 0.5f, 0}, {1, 1, 1});
  bike.gameObject().setTag("Motor");
  auto& rb = bike.gameObject().addComponent<engine::Rigidbody>();
  rb.mass = 100;
  auto& bikeLog = listen(bike.gameObject());
  frames(1);
  take();
  walk({0.2f, 0, 0}, 15);
  // The controller stops at the bike (it does not push it) ...
  EXPECT_NEAR(player->transform().position().x, 1.5f, 0.02f);
  EXPECT_NEAR(bike.transform().position().x, 2.5f, 0.01f);
  // ... and both sides hear one enter, then stays while it keeps walking into it.
  auto withBike = received("Player", "Bike");
  ASSERT_FALSE(withBike.empty());
  EXPECT_EQ(withBike.front(), "Player collision-enter Bike");
  EXPECT_EQ(std::count(withBike.begin(), withBike.end(), "Player collision-enter Bike"), 1);
  auto bikeSide = received("Bike", "Player");
  ASSERT_FALSE(bikeSide.empty());
  EXPECT_EQ(bikeSide.front(), "Bike collision-enter Player");
  auto it = std::find_if(bikeLog.collisions.begin(), bikeLog.collisions.end(),
                         [](const engine::Collision& c) { return c.gameObject->compareTag("Player"); });
  ASSERT_NE(it, bikeLog.collisions.end());
  const engine::Collision& first = *it;
  EXPECT_TRUE(first.gameObject->compareTag("Player"));
  EXPECT_EQ(first.collider, player);
  EXPECT_EQ(first.thisCollider, &bike);
  ASSERT_FALSE(first.contacts.empty());
  // The normal points from the player toward the bike.
  EXPECT_GT(first.contacts[0].normal.x, 0.9f);
}

TEST_F(Controller, WalkingAwayFromABodyEndsTheCollisionWithExit) {
  box("Table", {2.5f, 0.5f, 0}, {1, 1, 1}).gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
  walk({0.2f, 0, 0}, 10);
  walk({-0.2f, 0, 0}, 5);
  std::vector<std::string> withTable;
  for (auto& e : received("Player", "Table"))
    if (e.find("stay") == std::string::npos) withTable.push_back(e);
  EXPECT_EQ(withTable, (std::vector<std::string>{"Player collision-enter Table", "Player collision-exit Table"}));
}

TEST_F(Controller, TouchingAStaticColliderGivesCollisionEventsToo) {
  // A shop table without a rigid body: the player walking into it is a solid contact.
  auto& table = box("Meja", {2.5f, 0.5f, 0}, {1, 1, 1});
  listen(table.gameObject());
  take();
  walk({0.2f, 0, 0}, 10);
  auto tableSide = received("Meja");
  ASSERT_FALSE(tableSide.empty());
  EXPECT_EQ(tableSide.front(), "Meja collision-enter Player");
}

TEST_F(Controller, DisabledControllerDoesNotMove) {
  player->setEnabled(false);
  Vec3 before = player->transform().position();
  EXPECT_EQ(player->Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(player->transform().position(), before);
}

TEST_F(Controller, DynamicBodiesBumpOffIt) {
  auto& ball = make("Ball", {0, 3.5f, 0});
  ball.addComponent<engine::SphereCollider>().radius = 0.25f;
  ball.addComponent<engine::Rigidbody>();
  frames(60);
  // It came to rest on the player's head (top at y = 2), not through it.
  EXPECT_NEAR(ball.transform().position().y, 2.25f, 0.05f);
}

}  // namespace
}  // namespace physics_test
