// Rotation conventions the game's numbers rely on, and number text.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/core/world.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Compares each component with a small tolerance, since float trigonometry isn't exact. A failure
// is reported at these lines, not at the caller's.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Rotation, PositiveYawTurnsForwardTowardPlusX) {
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
  expectNear(Quat::euler(0, 90, 0) * Vec3::right(), {0, 0, -1});
}

TEST(Rotation, EulerComposesRollThenPitchThenYaw) {
  Quat q = Quat::euler(30, 60, 45);
  // The rightmost factor acts first: roll about forward, then pitch about right, then yaw about
  // up. The arguments of euler are in the order pitch, yaw, roll.
  Quat manual = Quat::angleAxis(60, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) *
                Quat::angleAxis(45, Vec3::forward());
  // Three different nonzero components, so a wrong order of turns can't hide behind a vector lying
  // on an axis.
  Vec3 v{0.3f, -0.5f, 0.8f};
  expectNear(q * v, manual * v);
}

struct EulerCase {
  Vec3 in, out;
};

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}},
      {{-10, 200, 5}, {350, 200, 5}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Vec3 e = Quat::euler(c.in).eulerAngles();
    // Names the failing case by its input angles, as expectNear alone wouldn't show which one it
    // was.
    SCOPED_TRACE(engine::text::fromVec3(c.in));
    expectNear(e, c.out);
  }
}

TEST(Rotation, LookRotationFacesTheDirection) {
  expectNear(Quat::lookRotation({0, 0, -1}) * Vec3::forward(), {0, 0, -1});
  // The direction needn't have length one. A rotation keeps forward's length, so the result is
  // compared with the normalized direction.
  expectNear(Quat::lookRotation({1, 0, 1}) * Vec3::forward(), Vec3{1, 0, 1}.normalized());
}

TEST(Hierarchy, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  engine::World world;
  auto& parent = world.createObject("p");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = world.createObject("c", &parent);
  child.transform().setLocalPosition({0, 0, 1});
  // The local offset (0, 0, 1) is doubled by the parent's scale, turned to (2, 0, 0) by its yaw
  // and moved by 10.
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});

  child.setParent(nullptr);
  expectNear(child.transform().position(), {12, 0, 0});
  // Without a parent the child takes the scale of 2 into its own local value, and parenting it
  // again turns the world offset of 2 back into a local 1.
  expectNear(child.transform().localScale(), {2, 2, 2});
  child.setParent(&parent);
  expectNear(child.transform().localPosition(), {0, 0, 1});
}

TEST(NumberText, IntsFloatsAndVectors) {
  using namespace engine::text;
  EXPECT_EQ(fromInt(-42), "-42");
  EXPECT_EQ(fromFloat(3600.0f), "3600");
  EXPECT_EQ(fromFloat(1.5f), "1.5");
  EXPECT_EQ(fromFloat(0.1f), "0.1");
  EXPECT_EQ(fromVec3({1, 2.5f, 0}), "(1.00, 2.50, 0.00)");
  EXPECT_EQ(parseInt("007"), 7);
  // Empty text, trailing characters and a value too large for an int give no number rather than a
  // partial one.
  EXPECT_EQ(parseInt(""), std::nullopt);
  EXPECT_EQ(parseInt("12a"), std::nullopt);
  EXPECT_EQ(parseInt("99999999999"), std::nullopt);
  EXPECT_EQ(split(",0,1", ','), (std::vector<std::string>{"", "0", "1"}));
}

TEST(RandomSource, SeededDrawsRepeatAndStayInRange) {
  // Both generators must make the same calls in the same order to stay in step. The integer range
  // leaves out its upper bound, while value() may reach 1; an empty range returns its lower bound.
  engine::Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 5);
    EXPECT_EQ(x, b.range(0, 5));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 5);
    float f = a.value();
    EXPECT_EQ(f, b.value());
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.range(3, 3), 3);
}

}  // namespace
