// Joints: a ball joint keeps the two halves together while the body swings, a hinge keeps
// its bend inside its limits, a chain of kinematic bodies is left to code and falls once
// it goes dynamic, and a joint whose body goes away neither holds nor crashes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;
constexpr double kFrame = 0.02;

struct JointWorld {
  engine::LogCapture logs;
  engine::World world;
  engine::GameObject& box(const std::string& name, Vec3 at, Vec3 size, bool kinematic) {
    auto& o = world.createObject(name);
    o.transform().setPosition(at);
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.mass = 2;
    rb.isKinematic = kinematic;
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }
  engine::Joint& join(engine::GameObject& child, engine::GameObject& parent, engine::JointKind kind, Vec3 anchor) {
    auto& j = child.addComponent<engine::Joint>();
    j.kind = kind;
    j.connectedBody = parent.getComponent<engine::Rigidbody>();
    j.anchor = anchor;
    return j;
  }
};

TEST(Joint, ABallJointHoldsAHangingBarAtItsAnchorWhileItSwings) {
  for (auto kind : {engine::JointKind::Ball, engine::JointKind::ConeTwist}) {
    JointWorld w;
    auto& top = w.box("Atas", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    // A bar sticking out sideways, joined at its left end: it swings down under gravity.
    auto& bar = w.box("Batang", {0.6f, 5, 0}, {1, 0.1f, 0.1f}, false);
    auto& j = w.join(bar, top, kind, {-0.5f, 0, 0});
    j.swingLimit = 170;
    j.twistLimit = 170;
    float worstGap = 0, lowest = 5;
    for (int i = 0; i < 100; ++i) {
      w.world.tick(kFrame);
      worstGap = std::max(worstGap, engine::distance(bar.transform().transformPoint({-0.5f, 0, 0}), {0.1f, 5, 0}));
      lowest = std::min(lowest, bar.transform().position().y);
    }
    EXPECT_TRUE(j.holding());
    EXPECT_LT(worstGap, 0.03f) << static_cast<int>(kind);
    EXPECT_LT(lowest, 4.7f) << static_cast<int>(kind);  // it did swing down
    EXPECT_GT(bar.transform().position().y, 4.3f);      // and did not fall away
  }
}

TEST(Joint, AHingeBendsOnlyInsideItsLimits) {
  struct Case {
    float lower, upper;
  };
  for (Case c : {Case{-30, 30}, Case{-60, 0}, Case{0, 60}}) {
    JointWorld w;
    auto& top = w.box("Atas", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    auto& bar = w.box("Batang", {0.6f, 5, 0}, {1, 0.1f, 0.1f}, false);
    auto& j = w.join(bar, top, engine::JointKind::Hinge, {-0.5f, 0, 0});
    j.axis = {0, 0, 1};  // swings in the X-Y plane
    j.lowerLimit = c.lower;
    j.upperLimit = c.upper;
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
      w.world.tick(kFrame);
      Vec3 d = bar.transform().rotation() * Vec3::right();
      widest = std::max(widest, std::fabs(std::atan2(d.y, d.x)) * engine::kRad2Deg);
    }
    // Gravity pulls the bar down (the negative side about this axis) as far as the lower
    // limit allows, with a few degrees of softness at the stop; a range that only opens
    // upward holds it level.
    EXPECT_NEAR(widest, std::fabs(c.lower), 6) << c.lower << ".." << c.upper;
  }
}

TEST(Joint, KinematicBodiesAreLeftToCodeAndFallJoinedOnceDynamic) {
  JointWorld w;
  auto& a = w.box("A", {0, 3, 0}, {0.3f, 0.3f, 0.3f}, true);
  auto& b = w.box("B", {0, 2.5f, 0}, {0.3f, 0.3f, 0.3f}, true);
  auto& j = w.join(b, a, engine::JointKind::ConeTwist, {0, 0.25f, 0});
  w.world.runFrames(20, kFrame);
  EXPECT_FALSE(j.holding());
  EXPECT_EQ(b.transform().position(), (Vec3{0, 2.5f, 0}));
  // Code moves them apart: a kinematic chain follows code, not the joint.
  b.transform().setPosition({2, 2.5f, 0});
  w.world.runFrames(5, kFrame);
  EXPECT_EQ(b.transform().position(), (Vec3{2, 2.5f, 0}));
  // Both dynamic: they fall together, joined at the pose they had when they let go.
  a.getComponent<engine::Rigidbody>()->isKinematic = false;
  b.getComponent<engine::Rigidbody>()->isKinematic = false;
  w.world.runFrames(25, kFrame);
  EXPECT_TRUE(j.holding());
  EXPECT_LT(a.transform().position().y, 2.5f);
  EXPECT_NEAR(engine::distance(a.transform().position(), b.transform().position()), 2.06f, 0.05f);
  // Kinematic again: the joint lets go and code poses them.
  a.getComponent<engine::Rigidbody>()->isKinematic = true;
  b.getComponent<engine::Rigidbody>()->isKinematic = true;
  w.world.runFrames(2, kFrame);
  EXPECT_FALSE(j.holding());
}

TEST(Joint, ABodyThatGoesAwayEndsTheJointWithOneErrorAndNoCrash) {
  JointWorld w;
  auto& top = w.box("Atas", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
  auto& bar = w.box("Batang", {0.6f, 5, 0}, {1, 0.1f, 0.1f}, false);
  auto& j = w.join(bar, top, engine::JointKind::Ball, {-0.5f, 0, 0});
  w.world.runFrames(5, kFrame);
  ASSERT_TRUE(j.holding());
  w.world.destroy(top);
  w.world.runFrames(3, kFrame);
  w.world.runFrames(10, kFrame);
  EXPECT_FALSE(j.holding());
  EXPECT_EQ(w.logs.texts(engine::LogLevel::Error),
            std::vector<std::string>{"Joint on \"Batang\": the connected body is missing or off; the joint does not hold."});
  // Disabling the other side's body mid-swing is the same.
  JointWorld v;
  auto& t2 = v.box("Atas", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
  auto& b2 = v.box("Batang", {0.6f, 5, 0}, {1, 0.1f, 0.1f}, false);
  auto& j2 = v.join(b2, t2, engine::JointKind::Hinge, {-0.5f, 0, 0});
  v.world.runFrames(5, kFrame);
  t2.getComponent<engine::Rigidbody>()->setEnabled(false);
  v.world.runFrames(5, kFrame);
  EXPECT_FALSE(j2.holding());
  t2.getComponent<engine::Rigidbody>()->setEnabled(true);
  v.world.runFrames(5, kFrame);
  EXPECT_TRUE(j2.holding());
}

}  // namespace
