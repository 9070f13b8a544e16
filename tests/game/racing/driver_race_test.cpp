// The driver inside the motorbike's own set-up, frames and steps: the set-up's lines for a
// good loop and for bad ones, the hold until the start signal (with the simple mode's
// creeping throttle), the body turning with control off, and an opponent driving a small
// loop on flat ground for several laps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace bikes {
namespace {

constexpr float kStartY = 0.05f;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Roll of a motorbike, degrees: how far its right axis tilts out of the horizontal.
float roll(const game::AIBikeControl& b) {
  return std::asin(engine::clamp(b.transform().right().y, -1, 1)) * 57.2957795f;
}

TEST(DriverSetUp, AGoodLoopTargetsTheStartingWaypointAndSaysTrack1) {
  DriverWorld w;
  w.ring({0, kStartY, 0}, 60, 4);
  auto& b = w.opponent({0, kStartY, 0}, [](game::AIBikeControl& c) { c.targetWaypointIndex = 2; });
  EXPECT_EQ(b.lastWaypointIndex, 3);
  EXPECT_EQ(b.targetWaypoint.get(), w.points[2]);
  EXPECT_EQ(w.logs.texts(), std::vector<std::string>{"Track1"});
}

TEST(DriverSetUp, ABadLoopIsOneLineAndTheOpponentStaysWithoutATargetAndStill) {
  struct Case {
    const char* what;
    int points;
    int start;
    bool unsetStart;
    std::string line;
  };
  const std::string who = "AIBikeControl: the motorbike \"Motor\" ";
  const Case cases[] = {
      {"no waypoints", 0, 0, false, who + "has no waypoints; it has no target."},
      {"start past the end", 3, 3, false, who + "starts at waypoint 3, outside its 3 waypoints; it has no target."},
      {"start far past the end", 3, 5, false, who + "starts at waypoint 5, outside its 3 waypoints; it has no target."},
      {"negative start", 3, -1, false, who + "starts at waypoint -1, outside its 3 waypoints; it has no target."},
      {"starting waypoint not set", 3, 1, true, who + "has waypoint 1 not set; it has no target."},
  };
  for (const Case& k : cases) {
    DriverWorld w;
    w.ring({0, kStartY, 0}, 60, k.points);
    auto& b = w.opponent({0, kStartY, 0}, [&](game::AIBikeControl& c) {
      c.targetWaypointIndex = k.start;
      if (k.unsetStart) c.waypoints[static_cast<size_t>(k.start)].reset();
    });
    EXPECT_EQ(w.logs.texts(), (std::vector<std::string>{k.line, "Track1"})) << k.what;
    EXPECT_FALSE(b.targetWaypoint) << k.what;
    w.go();
    w.frames(100);
    EXPECT_EQ(w.logs.texts().size(), 2u) << k.what;
    EXPECT_EQ(b.accel, 0) << k.what;
    EXPECT_LT(flatDistance(b.transform().position(), {0, 0, 0}), 0.1f) << k.what;
  }
}

TEST(DriverSetUp, AMotorbikeWithoutTheRacingDriverNeedsNoWaypoints) {
  DriverWorld w;
  w.opponent({0, kStartY, 0}, [](game::AIBikeControl& c) { c.BotKebut = false; });
  EXPECT_EQ(w.logs.texts(), std::vector<std::string>{"Track1"});
}

TEST(DriverFrames, UntilTheSignalTheRequestsAreHeldAndOnlyTheSimpleModesStepCreepLeaks) {
  for (game::ControlModeAI mode : {game::ControlModeAI::AIMode, game::ControlModeAI::simple}) {
    const bool simple = mode == game::ControlModeAI::simple;
    const char* name = simple ? "simple" : "AIMode";
    DriverWorld w;
    w.ring({0, kStartY, 40}, 30, 6);
    auto& b = w.opponent({0, kStartY, 0}, [&](game::AIBikeControl& c) { c.controlMode = mode; });
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
      w.frames(1);
      ASSERT_EQ(b.accel, 0) << name << " frame " << i;
      ASSERT_FALSE(b.brake) << name;
      ASSERT_FALSE(b.shift) << name;
      fastest = std::max(fastest, b.speed);
    }
    EXPECT_EQ(b.jarak, 0) << name;
    EXPECT_EQ(b.targetWaypointIndex, 0) << name;
    if (simple) {
      // Each step saw 0 + 0.02 of throttle: the engine speed asked for settles at
      // 5500 × 0.02, and the back wheel is driven up to that (a slow roll forward).
      EXPECT_NEAR(b.wantedRPM, 110, 1);
      EXPECT_LT(fastest, 12);
    } else {
      EXPECT_NEAR(b.wantedRPM, 0, 1e-3f);
      EXPECT_LT(flatDistance(b.transform().position(), {0, 0, 0}), 0.3f);
    }

    w.go();
    w.frames(150);
    EXPECT_GT(b.speed, 10) << name;
    EXPECT_GT(b.jarak, 0) << name;
  }
}

TEST(DriverFrames, WithControlOffTheBodyStillTurnsToTheTargetButGetsNoThrottleOrBrake) {
  DriverWorld w;
  w.waypoint({50, kStartY, 0});  // straight to the right
  auto& b = w.opponent({0, kStartY, 0}, [](game::AIBikeControl& c) { c.activeControl = false; });
  w.frames(10);
  w.go();
  for (int i = 0; i < 100; ++i) {
    w.frames(1);
    ASSERT_EQ(b.wheels[1].collider->motorTorque, 0) << "frame " << i;
    ASSERT_NE(b.wheels[1].collider->brakeTorque, b.bikeSetting.brakePower) << "frame " << i;
  }
  EXPECT_NEAR(DriverWorld::yaw(b), 90, 3);
  EXPECT_LT(flatDistance(b.transform().position(), {0, 0, 0}), 0.5f);
}

TEST(DriverFrames, AnOpponentDrivesASmallLoopForSeveralLapsWithoutLeavingItOrStopping) {
  DriverWorld w;
  constexpr float kRadius = 60;
  constexpr int kPoints = 8;
  w.ring({0, kStartY, 0}, kRadius, kPoints);
  // Starting at the last waypoint, facing the first one.
  const Vec3 start = w.points.back()->transform().position();
  auto& b = w.opponent(start, [](game::AIBikeControl&) {});
  const Vec3 toFirst = w.points[0]->transform().position() - start;
  b.transform().setRotation(engine::Quat::lookRotation(toFirst));
  w.frames(25);
  w.go();

  int laps = 0;
  int previous = b.targetWaypointIndex;
  double sinceAdvance = 0, longestLeg = 0;
  float nearest = kRadius, farthest = kRadius, lowest = 1, worstRoll = 0;
  double t = 0;
  for (; t < 150 && laps < 4; t += kFrame) {
    w.frames(1);
    sinceAdvance += kFrame;
    const int now = b.targetWaypointIndex;
    if (now != previous) {
      // Always onward by one (two when a waypoint is hit dead on), round the loop.
      const int step = (now - previous + kPoints) % kPoints;
      ASSERT_TRUE(step == 1 || step == 2) << previous << " -> " << now << " at " << t;
      if (now < previous) ++laps;
      previous = now;
      longestLeg = std::max(longestLeg, sinceAdvance);
      sinceAdvance = 0;
    }
    const Vec3 p = b.transform().position();
    if (laps > 0) {
      const float r = flatDistance(p, {0, 0, 0});
      nearest = std::min(nearest, r);
      farthest = std::max(farthest, r);
    }
    lowest = std::min(lowest, p.y);
    worstRoll = std::max(worstRoll, std::fabs(roll(b)));
  }
  EXPECT_EQ(laps, 4);
  EXPECT_LT(t, 120);  // about 24 s a lap
  EXPECT_LT(longestLeg, 8);  // about 3 s a leg
  EXPECT_GT(nearest, kRadius - 15);
  EXPECT_LT(farthest, kRadius + 15);
  EXPECT_GT(lowest, -0.3f);
  EXPECT_LT(worstRoll, 15);
  EXPECT_EQ(w.logs.texts(), std::vector<std::string>{"Track1"});
}

}  // namespace
}  // namespace bikes
