// Agents walking: around obstacles to their destination, off-mesh destinations placed on
// the mesh, unreachable ones stopping quietly, stopping distance and turning.
#include <cmath>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::NavPathStatus;
using engine::Vec3;
using navtest::kFrame;

// These tests put agents on a freshly built floor, give them destinations and check where, how
// fast and how cleanly they get there. Each test goes through the same order: place the floor and
// obstacles, build the mesh from the scene, add the agents, call SetDestination, then tick the
// world one frame at a time. A test that only needs the outcome lets walk() run the frames, while
// one that must hold during the walk ticks the world itself and checks every frame. The log
// capture inherited from the fixture shows whether a walk ended quietly or with a warning.
class AgentWalk : public navtest::NavFloor {};

TEST_F(AgentWalk, WalksAroundATableAndStandsStillOnArrival) {
  floor();
  table({0, 0, 0}, {6, 0, 0.6f});
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, -3});
  const Vec3 goal{0, 0, 3};
  ASSERT_TRUE(a.SetDestination(goal));
  // No frame has run yet, so a new request must already read as pending; otherwise a loop that
  // waits for arrival would end before the first step.
  EXPECT_TRUE(a.pathPending());
  EXPECT_TRUE(a.hasPath());

  // The frames are run here instead of by walk() so that position and speed can be checked on each
  // one. The loop ends once nothing is pending and the velocity is zero, or after 15 seconds.
  double t = 0;
  bool sawSpeed = false;
  while (t < 15 && (a.pathPending() || a.velocity().sqrLength() > 0)) {
    world.tick(kFrame);
    t += kFrame;
    Vec3 p = a.transform().position();
    // The table's footprint and a margin; the mesh may cut the table's corners a little.
    EXPECT_FALSE(std::fabs(p.x) < 3.1f && std::fabs(p.z) < 0.4f) << "inside the table at t=" << t;
    if (a.velocity().length() > a.speed * 0.9f) sawSpeed = true;
    EXPECT_LE(a.velocity().length(), a.speed + 1e-3f);
  }
  EXPECT_TRUE(sawSpeed);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
  EXPECT_NEAR(a.transform().position().y, 0, 0.01);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_LT(a.remainingDistance(), 0.06f);
  EXPECT_FALSE(a.pathPending());
  // Arriving clears pathPending but keeps the path, so hasPath alone does not tell that an agent
  // is still walking.
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
  // Around the table's end is more than 8 m; the straight 6 m would take 1.7 s.
  EXPECT_GT(t, 8.0 / a.speed);

  // Standing still stays still.
  Vec3 rest = a.transform().position();
  world.runFrames(30, kFrame);
  EXPECT_EQ(a.transform().position(), rest);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentWalk, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
  floor();
  table({4, 0, 4}, {2, 0, 1});
  ASSERT_TRUE(buildFromScene());
  const float r = nav().settings().agentRadius;
  struct Case {
    const char* what;
    Vec3 asked;
    Vec3 placed;  // expected, on the floor
  };
  // The floor ends at x = 10. The table covers z 3.5 to 4.5, so z = 3.8 is 0.3 from its near side,
  // 0.7 from the far one and 1 from either end; the near side wins.
  const Case cases[] = {
      {"past the floor's edge", {13, 0, 0}, {10 - r, 0, 0}},
      {"high above the floor", {-2, 6, 1}, {-2, 0, 1}},
      {"inside the table, nearest its long side", {4, 0.4f, 3.8f}, {4, 0, 3.5f - r}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshAgent& a = agent({0, 0, 0});
    ASSERT_TRUE(a.SetDestination(c.asked));
    // This distance includes height, so the request at y = 6 must already have been brought down
    // to the floor.
    EXPECT_LT(engine::distance(a.destination(), c.placed), 0.12f);
    walk(a);
    EXPECT_LT(engine::distance(a.transform().position(), c.placed), 0.15f);
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    // Each case gets its own agent from the same start; removing the last one leaves no standing
    // agent for the next to meet.
    world.destroy(a.gameObject());
    world.tick(kFrame);
  }
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentWalk, UnreachableDestinationStopsAtTheNearestPointWithOneWarning) {
  floor();
  // A wall across the whole floor splits it into two rooms.
  box("Wall", {0, 1.5f, 0}, {21, 3, 0.2f}, false);
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, -5});
  const Vec3 goal{0, 0, 5};
  // The shopper's way: the same destination every frame.
  double t = 0;
  // About 480 identical requests are made here, and repeating one must neither restart the walk
  // nor repeat the warning.
  while (t < 8) {
    ASSERT_TRUE(a.SetDestination(goal));
    world.tick(kFrame);
    t += kFrame;
  }
  EXPECT_NEAR(a.transform().position().z, -0.1f - nav().settings().agentRadius, 0.1);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
  EXPECT_FALSE(a.pathPending());
  EXPECT_EQ(logs.texts(), std::vector<std::string>{
                              "NavMeshAgent on 'Shopper': destination (0.00, 0.00, 5.00) cannot be "
                              "reached; stopped at the nearest reachable point."});
  // A new request is a new chance to warn, once.
  logs.clear();
  // This spot is also behind the wall, but it differs from the last one, so it counts as a new
  // request.
  ASSERT_TRUE(a.SetDestination({1, 0, 5}));
  world.runSeconds(3, kFrame);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(AgentWalk, StopsAtTheStoppingDistance) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({-6, 0, 0});
  a.stoppingDistance = 2;
  ASSERT_TRUE(a.SetDestination({4, 0, 0}));
  walk(a);
  float left = flatDistance(a.transform().position(), {4, 0, 0});
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 1.7f);
  EXPECT_EQ(a.velocity(), Vec3{});
  // The remaining distance is measured to the destination itself, so it reads about 2 here, not 0.
  EXPECT_NEAR(a.remainingDistance(), left, 0.01);
}

TEST_F(AgentWalk, TurnsTowardItsMotionOnlyWhenAskedAndAtItsAngularSpeed) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& turning = agent({-5, 0, -2}, "Turning");
  NavMeshAgent& fixed = agent({-5, 0, 2}, "Fixed");
  fixed.updateRotation = false;
  turning.angularSpeed = 90;
  // Both face +Z; the walk goes toward +X, a yaw of 90 degrees.
  turning.SetDestination({5, 0, -2});
  fixed.SetDestination({5, 0, 2});
  world.runFrames(30, kFrame);
  float yaw = turning.transform().eulerAngles().y;
  EXPECT_NEAR(yaw, 45, 3) << "half a second at 90 degrees a second";
  // Another 60 frames at 90 degrees a second would carry the yaw from 45 to 135 if the turn did
  // not end at the direction of motion.
  world.runFrames(60, kFrame);
  EXPECT_NEAR(turning.transform().eulerAngles().y, 90, 2);
  EXPECT_EQ(fixed.transform().rotation(), engine::Quat::identity());
  EXPECT_GT(fixed.transform().position().x, -4);
}

TEST_F(AgentWalk, NothingMovesWhileTimeIsStopped) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, 0});
  a.SetDestination({5, 0, 0});
  world.runFrames(10, kFrame);
  // Ten frames in, the agent is under way, so the stop is tested on a moving agent. It later goes
  // on without a second SetDestination.
  Vec3 at = a.transform().position();
  world.time().timeScale = 0;
  world.runFrames(30, kFrame);
  EXPECT_EQ(a.transform().position(), at);
  world.time().timeScale = 1;
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.06f);
}

TEST_F(AgentWalk, AgentsPassEachOtherWithoutOverlapping) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({-5, 0, 0}, "A");
  NavMeshAgent& b = agent({5, 0, 0}, "B");
  a.SetDestination({5, 0, 0});
  b.SetDestination({-5, 0, 0});
  // Starts above any distance possible on this floor, whose diagonal is about 28.3, so the first
  // frame replaces it.
  float closest = 100;
  for (int i = 0; i < 600; ++i) {
    world.tick(kFrame);
    closest = std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(closest, a.radius + b.radius - 0.1f);
  EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.1f);
  EXPECT_LT(flatDistance(b.transform().position(), {-5, 0, 0}), 0.1f);
}

// Shoppers standing at a table do not steer around anyone (nothing to steer, they stand);
// one walking past still goes round them, and they stay where they stand.
TEST_F(AgentWalk, AWalkerGoesRoundAgentsStandingInItsWay) {
  floor();
  ASSERT_TRUE(buildFromScene());
  std::vector<NavMeshAgent*> standing;
  for (float z : {-0.7f, 0.0f, 0.7f}) {
    standing.push_back(&agent({0, 0, z}, "Standing"));
    // Each is sent to the place where it already stands, so it has a destination but no way to go.
    standing.back()->SetDestination({0, 0, z});
  }
  world.runSeconds(1, kFrame);
  NavMeshAgent& walker = agent({-5, 0, 0.1f}, "Walker");
  walker.SetDestination({5, 0, 0.1f});
  float closest = 100;
  for (int i = 0; i < 600; ++i) {
    world.tick(kFrame);
    for (NavMeshAgent* s : standing)
      closest = std::min(closest, flatDistance(walker.transform().position(), s->transform().position()));
  }
  EXPECT_GT(closest, 2 * walker.radius - 0.1f);
  EXPECT_LT(flatDistance(walker.transform().position(), {5, 0, 0.1f}), 0.1f);
  for (size_t i = 0; i < standing.size(); ++i)
    EXPECT_LT(flatDistance(standing[i]->transform().position(), {0, 0, -0.7f + 0.7f * static_cast<float>(i)}), 0.3f) << i;
}

TEST_F(AgentWalk, TwoAgentsSentToOneSpotBothComeToRestBesideIt) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({-3, 0, 0}, "A");
  NavMeshAgent& b = agent({3, 0, 0}, "B");
  // Both start 5 m from the spot (3 across, 4 along), so they arrive together and neither can
  // settle there first.
  const Vec3 spot{0, 0, 4};
  a.SetDestination(spot);
  b.SetDestination(spot);
  world.runSeconds(5, kFrame);
  for (NavMeshAgent* x : {&a, &b}) {
    EXPECT_EQ(x->velocity(), Vec3{});
    // Two bodies cannot share the spot, so each may rest up to the sum of both radii from it.
    EXPECT_LT(flatDistance(x->transform().position(), spot), a.radius + b.radius + 0.05f);
  }
  EXPECT_GT(flatDistance(a.transform().position(), b.transform().position()), a.radius + b.radius - 0.05f);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
