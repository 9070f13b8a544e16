// The crowd steps at a fixed rate whatever the frame rate, and objects are shown moving
// smoothly between its steps: the same walk at 30 and 60 frames a second, motion in every
// frame, long frames caught up in a few steps, and stops exactly where they are asked for.
#include <cmath>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using navtest::kFrame;
constexpr float kStep = engine::NavSystem::kCrowdStep;

class CrowdStep : public navtest::NavFloor {
 protected:
  // A floor with a table between (-6, 0, 0) and (6, 0, 0), so the walk turns twice.
  NavMeshAgent& walkerRoundTable() {
    floor();
    table({0, 0, 0}, {1, 0, 6});
    EXPECT_TRUE(buildFromScene());
    NavMeshAgent& a = agent({-6, 0, 0});
    EXPECT_TRUE(a.SetDestination({6, 0, 0}));
    return a;
  }
  // A floor only, and an agent walking at full speed from (-8, 0, 0) toward (8, 0, 0).
  NavMeshAgent& walkerUpToSpeed() {
    floor();
    EXPECT_TRUE(buildFromScene());
    NavMeshAgent& a = agent({-8, 0, 0});
    EXPECT_TRUE(a.SetDestination({8, 0, 0}));
    world.runFrames(60, kFrame);
    return a;
  }
};

TEST_F(CrowdStep, AWalkPlaysTheSameAtThirtyAndAtSixtyFramesASecond) {
  NavMeshAgent& a = walkerRoundTable();
  std::vector<Vec3> at60;
  for (int i = 0; i < 480; ++i) {
    world.tick(kFrame);
    if (i % 2 == 1) at60.push_back(a.transform().position());
  }

  const Vec3 end = a.transform().position();
  const Vec3 endVelocity = a.velocity();

  // The same scene again, run at half the frame rate.
  world.clearScene();
  NavMeshAgent& b = walkerRoundTable();
  for (size_t i = 0; i < at60.size(); ++i) {
    world.tick(2 * kFrame);
    ASSERT_LT(engine::distance(b.transform().position(), at60[i]), 1e-4f) << "at frame " << i;
  }
  // It went round the table (not through it) and arrived.
  EXPECT_LT(flatDistance(end, {6, 0, 0}), 0.06f);
  EXPECT_EQ(endVelocity, Vec3{});
}

TEST_F(CrowdStep, ObjectsMoveEveryFrameThoughTheCrowdStepsLessOften) {
  NavMeshAgent& a = walkerUpToSpeed();
  const long stepsBefore = nav().crowdSteps();
  Vec3 last = a.transform().position();
  for (int i = 0; i < 60; ++i) {
    world.tick(kFrame);
    const Vec3 now = a.transform().position();
    // Full speed, 3.5 m/s: 5.8 cm a frame, never a frame standing and one jumping.
    EXPECT_NEAR(engine::distance(now, last), a.speed * kFrame, 0.005) << "frame " << i;
    last = now;
  }
  EXPECT_EQ(nav().crowdSteps() - stepsBefore, std::lround(60 * kFrame / kStep));
  // The object is on its way to where the crowd has the agent, no more than a step behind.
  EXPECT_LE(engine::distance(a.transform().position(), a.nextPosition()), a.speed * kStep + 1e-4f);
}

TEST_F(CrowdStep, ALongFrameCatchesUpThreeStepsAtMost) {
  NavMeshAgent& a = walkerUpToSpeed();
  const long stepsBefore = nav().crowdSteps();
  const Vec3 before = a.nextPosition();
  world.tick(0.5);
  EXPECT_EQ(nav().crowdSteps() - stepsBefore, 3);
  EXPECT_LE(engine::distance(before, a.nextPosition()), 3 * a.speed * kStep + 1e-4f);
  // Then it walks on as before.
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), {8, 0, 0}), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(CrowdStep, AStopHoldsWhereTheWalkerIsSeenAndOneNotMovingItsObjectWhereItIs) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& seen = agent({-8, 0, -2}, "Seen");
  NavMeshAgent& simulated = agent({-8, 0, 2}, "Simulated");
  simulated.updatePosition = false;
  seen.SetDestination({8, 0, -2});
  simulated.SetDestination({8, 0, 2});
  // Up to speed, and one frame into a crowd step: the crowd is half a step ahead of the object.
  world.runFrames(61, kFrame);
  const Vec3 shown = seen.transform().position();
  ASSERT_GT(engine::distance(shown, seen.nextPosition()), 0.02f);
  const Vec3 simulatedAt = simulated.nextPosition();

  seen.isStopped = true;
  simulated.isStopped = true;
  world.runFrames(10, kFrame);
  EXPECT_EQ(seen.transform().position(), shown);
  EXPECT_LT(engine::distance(seen.nextPosition(), shown), 1e-4f);
  EXPECT_EQ(simulated.nextPosition(), simulatedAt);
}

TEST_F(CrowdStep, AWalkerStopsAtItsStoppingDistanceWhateverItsPace) {
  struct Case {
    float speed;
    float stoppingDistance;
  };
  // A step covers 7.5 to 30 cm at these paces: the stop must not land anywhere in the last one.
  const Case cases[] = {{1.5f, 0.2f}, {3.5f, 0.2f}, {3.5f, 1.0f}, {6.0f, 0.5f}};
  floor();
  ASSERT_TRUE(buildFromScene());
  float z = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", stopping " << c.stoppingDistance);
    NavMeshAgent& a = agent({-8, 0, z});
    a.speed = c.speed;
    a.acceleration = 50;
    a.stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(a.SetDestination({6, 0, z}));
    walk(a);
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_NEAR(flatDistance(a.transform().position(), {6, 0, z}), c.stoppingDistance, 0.01);
    EXPECT_NEAR(a.remainingDistance(), c.stoppingDistance, 0.01);
    z += 4;
  }
}

}  // namespace
