// Two-bone IK: the end reaches a goal in reach with both bones keeping their lengths and
// the middle joint bending toward the hint (elbows back, knees forward); out of reach it
// stretches toward the goal; degenerate goals and hints still give finite answers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/two_bone_ik.h"

namespace {

using engine::Vec3;
using engine::media::solveTwoBone;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(TwoBoneIK, AGoalInReachIsReachedWithTheBonesKeptAndTheBendOnTheHintsSide) {
  struct Case {
    const char* name;
    Vec3 root, goal, hint;
    float upper, lower;
  };
  const Case cases[] = {
      {"arm forward, elbow back and down", {0, 1.4f, 0}, {0, 1.2f, 0.45f}, {0, -0.6f, -1}, 0.3f, 0.3f},
      {"leg down, knee forward", {0.1f, 1, 0}, {0.15f, 0.5f, 0.2f}, {0, 0, 1}, 0.42f, 0.42f},
      {"unequal bones, sideways", {0, 0, 0}, {0.5f, 0.1f, 0}, {0, 1, 0}, 0.4f, 0.25f},
      {"goal almost at full stretch", {0, 0, 0}, {0, 0, 0.59f}, {0, 1, 0}, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    auto s = solveTwoBone(c.root, c.upper, c.lower, c.goal, c.hint);
    EXPECT_TRUE(s.reached) << c.name;
    EXPECT_LT(engine::distance(s.end, c.goal), 1e-4f) << c.name;
    EXPECT_NEAR(engine::distance(s.mid, c.root), c.upper, 1e-4f) << c.name;
    EXPECT_NEAR(engine::distance(s.end, s.mid), c.lower, 1e-4f) << c.name;
    // The middle joint lies off the root-goal line on the hint's side.
    Vec3 dir = (c.goal - c.root).normalized();
    Vec3 off = (s.mid - c.root) - dir * engine::dot(s.mid - c.root, dir);
    Vec3 hintOff = c.hint - dir * engine::dot(c.hint, dir);
    EXPECT_GT(engine::dot(off, hintOff), 0) << c.name;
  }
}

TEST(TwoBoneIK, AnElbowBendsBackAndAKneeForward) {
  auto arm = solveTwoBone({0, 1.4f, 0}, 0.3f, 0.3f, {0, 1.3f, 0.4f}, {0, -0.6f, -1});
  EXPECT_LT(arm.mid.z, 0.2f);  // behind the straight line's middle
  auto leg = solveTwoBone({0, 1, 0}, 0.42f, 0.42f, {0, 0.4f, 0.1f}, {0, 0, 1});
  EXPECT_GT(leg.mid.z, 0.05f + 0.1f / 2);  // in front of the line's middle
}

TEST(TwoBoneIK, OutOfReachStretchesTowardTheGoalAndTooCloseFoldsAsFarAsItCan) {
  auto far = solveTwoBone({0, 0, 0}, 0.3f, 0.3f, {0, 0, 5}, {0, 1, 0});
  EXPECT_FALSE(far.reached);
  EXPECT_NEAR(far.end.z, 0.6f, 1e-3f);
  EXPECT_NEAR(far.end.x, 0, 1e-5f);
  auto near = solveTwoBone({0, 0, 0}, 0.4f, 0.2f, {0, 0, 0.05f}, {0, 1, 0});
  EXPECT_FALSE(near.reached);
  EXPECT_NEAR(engine::distance(near.end, {}), 0.2f, 1e-3f);
}

TEST(TwoBoneIK, DegenerateGoalsAndHintsStayFinite) {
  struct Case {
    Vec3 goal, hint;
  };
  for (Case c : {Case{{0, 0, 0}, {0, 1, 0}}, Case{{0, 0.4f, 0}, {0, 1, 0}}, Case{{0, 0, 0.4f}, {0, 0, 0}},
                 Case{{0, 0, 0.4f}, {0, 0, -3}}}) {
    auto s = solveTwoBone({0, 0, 0}, 0.3f, 0.3f, c.goal, c.hint);
    EXPECT_TRUE(finite(s.mid) && finite(s.end));
    EXPECT_NEAR(engine::distance(s.mid, {}), 0.3f, 1e-3f);
  }
}

}  // namespace
