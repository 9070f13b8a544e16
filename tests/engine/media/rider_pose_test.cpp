// The rider figure's pose: "speed" tucks it forward, "right" leans it into the turn,
// "grounded" off loosens it (arms up and out), IK goals with weight 1 are reached and
// with weight 0 ignored, the limb objects lie along their segments, and a disabled
// animator leaves the limbs alone.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/rider_pose.h"

namespace {

using engine::Vec3;
using engine::media::AvatarIKGoal;
constexpr double kFrame = 0.02;

struct Figure {
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::media::Animator* animator = nullptr;
  engine::media::RiderPose* pose = nullptr;
  engine::GameObject* forearm = nullptr;
  Figure() {
    root = &world.createObject("Pengendara");
    root->transform().setPosition({0, 1, 0});
    animator = &root->addComponent<engine::media::Animator>();
    pose = &root->addComponent<engine::media::RiderPose>();
    pose->torso = &world.createObject("Badan", root);
    forearm = &world.createObject("LenganBawahKanan", root);
    pose->lowerArmRight = forearm;
    animator->setBool("grounded", true);
  }
  const engine::media::RiderJoints& joints() { return pose->joints(); }
};

TEST(RiderPose, SpeedTucksTheTorsoForwardAndRightLeansItRight) {
  Figure f;
  f.world.tick(kFrame);
  const float restNeckZ = f.joints().neck.z;
  f.animator->setFloat("speed", 150);
  f.world.tick(kFrame);
  EXPECT_GT(f.joints().neck.z, restNeckZ + 0.1f);
  EXPECT_NEAR(f.joints().neck.x, 0, 1e-5f);
  f.animator->setFloat("right", 1);
  f.world.tick(kFrame);
  EXPECT_GT(f.joints().neck.x, 0.05f);
  f.animator->setFloat("right", -1);
  f.world.tick(kFrame);
  EXPECT_LT(f.joints().neck.x, -0.05f);
}

TEST(RiderPose, OffTheGroundTheArmsGoUpAndOutOverAFewFrames) {
  Figure f;
  f.world.tick(kFrame);
  const Vec3 seated = f.joints().hand[1];
  f.animator->setBool("grounded", false);
  f.world.runFrames(20, kFrame);
  EXPECT_FLOAT_EQ(f.pose->airBlend(), 1);
  EXPECT_GT(f.joints().hand[1].y, seated.y + 0.2f);
  EXPECT_GT(f.joints().hand[1].x, seated.x + 0.1f);
  f.animator->setBool("grounded", true);
  f.world.runFrames(20, kFrame);
  EXPECT_LT(engine::distance(f.joints().hand[1], seated), 1e-4f);
}

TEST(RiderPose, AWeightedGoalIsReachedAndTheLimbLiesAlongItsSegment) {
  Figure f;
  const Vec3 grip{0.25f, 1.3f, 0.3f};  // world; the root stands at y = 1
  f.animator->setIKPosition(AvatarIKGoal::RightHand, grip);
  f.world.tick(kFrame);
  EXPECT_GT(engine::distance(f.pose->worldPoint(f.joints().hand[1]), grip), 0.01f);  // weight 0
  f.animator->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
  f.world.tick(kFrame);
  const auto& j = f.joints();
  EXPECT_LT(engine::distance(f.pose->worldPoint(j.hand[1]), grip), 1e-3f);
  // The elbow bends down, behind the shoulder-hand line and out to the right.
  const Vec3 middle = (j.shoulder[1] + j.hand[1]) * 0.5f;
  EXPECT_LT(j.elbow[1].y, middle.y);
  EXPECT_GT(j.elbow[1].x, middle.x - 1e-3f);
  // The forearm object sits between elbow and hand, its long (Z) axis along the segment.
  EXPECT_LT(engine::distance(f.forearm->transform().localPosition(), (j.elbow[1] + j.hand[1]) * 0.5f), 1e-4f);
  const Vec3 along = f.forearm->transform().localRotation() * Vec3::forward();
  EXPECT_GT(engine::dot(along, (j.hand[1] - j.elbow[1]).normalized()), 0.999f);
}

TEST(RiderPose, ADisabledAnimatorLeavesTheLimbsWhereThePhysicsPutThem) {
  Figure f;
  f.world.tick(kFrame);
  f.animator->setEnabled(false);
  f.forearm->transform().setLocalPosition({3, 0, 0});
  f.world.runFrames(3, kFrame);
  EXPECT_EQ(f.forearm->transform().localPosition(), (Vec3{3, 0, 0}));
}

}  // namespace
