// The controller against boxes turned about the vertical, as a shop's tables and walls
// stand: it stops the same hair short of a face whichever way the box is turned, slides
// along a turned face, stops at an edge it walks into, and stands on a turned table's top.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class TurnedBox : public ControllerTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    standOnFloor();
    settle();
  }
  // A wall whose face looks along `facing` (degrees about the vertical, 0 = toward -x) at
  // `distance` from the player's start.
  engine::BoxCollider& wall(float facing, float distance) {
    const Vec3 out = direction(facing);
    auto& w = box("Wall", -out * (distance + 0.5f) + Vec3{0, 1, 0}, {1, 4, 10});
    w.transform().setRotation(engine::Quat::euler(0, facing, 0));
    return w;
  }
  // The unit vector `degrees` about the vertical from -x, turned as Quat::euler turns.
  static Vec3 direction(float degrees) { return engine::Quat::euler(0, degrees, 0) * Vec3{-1, 0, 0}; }
  Vec3 centre() const { return player->transform().position(); }
};

TEST_P(TurnedBox, StopsAsShortOfAFaceWhicheverWayTheBoxIsTurned) {
  const float facing = GetParam();
  wall(facing, 2);
  walk(-direction(facing) * 0.2f, 20);
  // The face is 2 out along the facing direction; the capsule's radius keeps it 0.5 off.
  const float gap = 2 - dot(-direction(facing), Vec3{centre().x, 0, centre().z});
  EXPECT_NEAR(gap, 0.5f, 0.006f);
  EXPECT_GT(gap, 0.5f);
  EXPECT_TRUE(player->collisionFlags() & engine::CollisionFlags::Sides);
  EXPECT_NEAR(centre().y, 1.0f, 0.01f);
}

TEST_P(TurnedBox, SlidesAlongATurnedFace) {
  const float facing = GetParam();
  wall(facing, 1);
  // Half into the face, half along it: the part along it is kept.
  const Vec3 into = -direction(facing);
  const Vec3 along = direction(facing + 90);
  walk((into + along) * 0.1f, 30);
  const Vec3 at{centre().x, 0, centre().z};
  EXPECT_NEAR(1 - dot(into, at), 0.5f, 0.006f);
  EXPECT_NEAR(dot(along, at), 3.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Facings, TurnedBox, ::testing::Values(0.0f, 20.0f, 45.0f, 90.0f, 135.0f, -70.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           const int d = static_cast<int>(info.param);
                           return d < 0 ? "minus" + std::to_string(-d) : std::to_string(d);
                         });

TEST_F(TurnedBox, StopsAtTheEdgeOfABoxTurnedCornerOn) {
  // A 2 x 2 column turned 45 degrees: its edge points at the player, sqrt(2) from its middle
  // but rounded off by the 4 cm collision margin Bullet gives a box.
  auto& column = box("Column", {3, 1, 0}, {2, 4, 2});
  column.transform().setRotation(engine::Quat::euler(0, 45, 0));
  walk({0.1f, 0, 0}, 30);
  const float edge = 3 - std::sqrt(2.0f) + 0.04f * (std::sqrt(2.0f) - 1);
  EXPECT_NEAR(edge - centre().x, 0.5f, 0.006f);
  EXPECT_GT(edge - centre().x, 0.5f);
  EXPECT_NEAR(centre().z, 0.0f, 0.01f);
}

TEST_F(TurnedBox, StandsOnTheTopOfATurnedTable) {
  auto& table = box("Table", {0, 0.25f, 0}, {3, 0.5f, 1.5f});
  table.transform().setRotation(engine::Quat::euler(0, 30, 0));
  player->transform().setPosition({0, 2, 0});
  for (int i = 0; i < 30; ++i) {
    player->Move({0, -0.1f, 0});
    frames(1);
  }
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(centre().y - 1, 0.5f, 0.006f);
}

}  // namespace
}  // namespace physics_test
