// Agents at rest sit out the crowd's work while nobody is near them. Resting like that must
// change nothing: they walk on when asked, follow moves by code, and make way for a walker
// that comes onto their spot, as an agent that never rested does.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using navtest::kFrame;

class AgentRest : public navtest::NavFloor {
 protected:
  void SetUp() override {
    NavFloor::SetUp();
    floor();
    ASSERT_TRUE(buildFromScene());
  }
  // An agent that walked to `at` and has stood there alone for two seconds.
  NavMeshAgent& restingAt(Vec3 at, const std::string& name = "Resting") {
    NavMeshAgent& a = agent({at.x - 2, 0, at.z}, name);
    EXPECT_TRUE(a.SetDestination(at));
    walk(a);
    world.runSeconds(2, kFrame);
    EXPECT_EQ(a.velocity(), Vec3{});
    return a;
  }
};

TEST_F(AgentRest, ARestingAgentWalksOnToEachNewDestination) {
  NavMeshAgent& a = restingAt({0, 0, 0});
  // Again and again: each rest is long enough to sit out the crowd's steps.
  for (Vec3 next : {Vec3{4, 0, 3}, Vec3{-5, 0, -2}, Vec3{-5, 0, 6}}) {
    ASSERT_TRUE(a.SetDestination(next));
    world.runFrames(10, kFrame);
    EXPECT_GT(a.velocity().length(), 0.5f) << "did not set off toward " << next.x << "," << next.z;
    walk(a);
    EXPECT_LT(flatDistance(a.transform().position(), next), 0.06f);
    EXPECT_EQ(a.velocity(), Vec3{});
    world.runSeconds(2, kFrame);
    EXPECT_LT(flatDistance(a.transform().position(), next), 0.06f);
  }
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentRest, ARestingAgentMovedByCodeStaysMovedAndWalksOnFromThere) {
  struct Case {
    const char* what;
    Vec3 moveBy;
  };
  // A nudge is slid along the mesh; a jump places the agent anew.
  for (const Case& c : {Case{"nudge", {0.4f, 0, 0.3f}}, Case{"jump", {3, 0, -2}}}) {
    NavMeshAgent& a = restingAt({0, 0, 0}, c.what);
    const Vec3 moved = a.transform().position() + c.moveBy;
    a.transform().setPosition(moved);
    world.runSeconds(1, kFrame);
    EXPECT_LT(flatDistance(a.transform().position(), moved), 1e-3f) << c.what;
    EXPECT_LT(flatDistance(a.nextPosition(), moved), 1e-3f) << c.what;
    const Vec3 next{-4, 0, 4};
    ASSERT_TRUE(a.SetDestination(next));
    walk(a);
    EXPECT_LT(flatDistance(a.transform().position(), next), 0.06f) << c.what;
    a.gameObject().setActive(false);
  }
  EXPECT_TRUE(logs.lines().empty());
}

// The crowd resolves overlaps by moving both agents; one sitting out would be walked into.
TEST_F(AgentRest, AWalkerSentOntoARestingAgentsSpotPushesItAside) {
  const Vec3 spot{0, 0, 0};
  NavMeshAgent& resting = restingAt(spot);
  const Vec3 stood = resting.transform().position();
  NavMeshAgent& walker = agent({6, 0, 0.05f}, "Walker");
  ASSERT_TRUE(walker.SetDestination(spot));
  walk(walker);
  world.runSeconds(1, kFrame);
  const float apart = flatDistance(walker.transform().position(), resting.transform().position());
  EXPECT_GT(apart, walker.radius + resting.radius - 0.05f);
  EXPECT_GT(flatDistance(resting.transform().position(), stood), 0.05f);
  EXPECT_EQ(resting.velocity(), Vec3{});
  EXPECT_EQ(walker.velocity(), Vec3{});
}

// A queue: stopped walkers standing close together rest as a group. One leaving walks round
// the others without walking into them, and the rest walk on when let go.
TEST_F(AgentRest, AQueueRestsTogetherAndEveryoneInItWalksOnWhenLetGo) {
  std::vector<NavMeshAgent*> queue;
  for (int i = 0; i < 4; ++i) {
    const float x = -3.0f + 0.75f * static_cast<float>(i);
    NavMeshAgent& a = agent({x, 0, -4}, "Queue" + std::to_string(i));
    a.SetDestination({x, 0, 4});
    queue.push_back(&a);
  }
  world.runSeconds(1, kFrame);
  for (NavMeshAgent* a : queue) a->isStopped = true;
  world.runSeconds(2, kFrame);
  std::vector<Vec3> held;
  for (NavMeshAgent* a : queue) held.push_back(a->transform().position());

  // The first leaves along the row, past the others.
  NavMeshAgent& leaving = *queue[0];
  leaving.isStopped = false;
  ASSERT_TRUE(leaving.SetDestination({4, 0, held[0].z}));
  float closest = 100;
  for (int f = 0; f < 360; ++f) {
    world.tick(kFrame);
    for (size_t i = 1; i < queue.size(); ++i)
      closest = std::min(closest, flatDistance(leaving.transform().position(),
                                               queue[i]->transform().position()));
  }
  EXPECT_GT(closest, 2 * leaving.radius - 0.1f);
  EXPECT_LT(flatDistance(leaving.transform().position(), {4, 0, held[0].z}), 0.06f);
  for (size_t i = 1; i < queue.size(); ++i) {
    EXPECT_LT(flatDistance(queue[i]->transform().position(), held[i]), 0.3f) << i;
    queue[i]->isStopped = false;
  }
  world.runSeconds(6, kFrame);
  for (size_t i = 1; i < queue.size(); ++i) {
    EXPECT_LT(flatDistance(queue[i]->transform().position(), queue[i]->destination()), 0.06f) << i;
    EXPECT_EQ(queue[i]->velocity(), Vec3{}) << i;
  }
  EXPECT_TRUE(logs.lines().empty());
}

// A stopped walker rests too; resuming it continues the same way (also after a warp).
TEST_F(AgentRest, AStoppedWalkerResumesAfterALongStopAndAfterAWarp) {
  NavMeshAgent& a = agent({-6, 0, 0});
  const Vec3 goal{6, 0, 2};
  ASSERT_TRUE(a.SetDestination(goal));
  world.runSeconds(1, kFrame);
  a.isStopped = true;
  world.runSeconds(3, kFrame);
  ASSERT_TRUE(a.Warp({-2, 0, -4}));
  world.runSeconds(2, kFrame);
  EXPECT_LT(flatDistance(a.transform().position(), {-2, 0, -4}), 0.06f);
  a.isStopped = false;
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
