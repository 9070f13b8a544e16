// Driving an agent from game code: stop and resume, warp, moving its object by hand, and
// requests made before any mesh exists.
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using navtest::kFrame;

// Shared start for the tests that interrupt a walk. Each of them changes something under way and
// then checks whether the agent still reaches the goal without being given it again.
class AgentControl : public navtest::NavFloor {
 protected:
  // An agent on a built floor, already walking from (-8, 0, 0) toward (8, 0, 0).
  NavMeshAgent& walker() {
    floor();
    EXPECT_TRUE(buildFromScene());
    NavMeshAgent& a = agent({-8, 0, 0});
    EXPECT_TRUE(a.SetDestination(goal));
    // The agent needs some frames to get going; tests that halt it rely on it moving by now.
    world.runFrames(30, kFrame);
    return a;
  }
  const Vec3 goal{8, 0, 0};
};

TEST_F(AgentControl, StopHaltsAtOnceAndResumeWalksOnToTheSameDestination) {
  NavMeshAgent& a = walker();
  ASSERT_GT(a.velocity().length(), 1);
  // This is a plain field, so the agent takes notice of it in the next tick. That is why the held
  // position is read after one tick and not here.
  a.isStopped = true;
  world.tick(kFrame);
  Vec3 held = a.transform().position();
  EXPECT_EQ(a.velocity(), Vec3{});
  world.runFrames(60, kFrame);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(a.velocity(), Vec3{});
  // The path outlives the stop, which is what lets the agent walk on below without a second
  // SetDestination.
  EXPECT_TRUE(a.hasPath());

  a.isStopped = false;
  world.runFrames(5, kFrame);
  EXPECT_GT(a.velocity().x, 0);
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentControl, StoppingAgainAndAgainDoesNotLoseThePath) {
  // Queue spacing stops and resumes agents from frame to frame.
  NavMeshAgent& a = walker();
  // The agent stands for the first 20 of every 60 frames and walks for the other 40, so the 1800
  // frames give it up to 1200 of walking. The loop ends early once it arrives.
  for (int i = 0; i < 1800 && flatDistance(a.transform().position(), goal) > 0.06f; ++i) {
    a.isStopped = (i % 60) < 20;
    world.tick(kFrame);
  }
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
}

TEST_F(AgentControl, WarpMovesTheObjectAndKeepsTheDestination) {
  NavMeshAgent& a = walker();
  ASSERT_TRUE(a.Warp({2, 1, 5}));
  // Placed on the floor below the asked point.
  EXPECT_LT(engine::distance(a.transform().position(), {2, 0, 5}), 0.06f);
  // The speed is gone as soon as Warp returns, with no tick between, but the destination is kept
  // and the agent sets off again from the new place.
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_TRUE(a.hasPath());
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentControl, WarpFarFromTheMeshFailsWithOneWarningAndChangesNothing) {
  NavMeshAgent& a = walker();
  Vec3 before = a.transform().position();
  EXPECT_FALSE(a.Warp({50, 0, 50}));
  EXPECT_EQ(a.transform().position(), before);
  // The whole log is compared, so this also shows that building the mesh and the walk so far wrote
  // nothing.
  EXPECT_EQ(logs.texts(), std::vector<std::string>{
                              "NavMeshAgent on 'Shopper': no navigation mesh near (50.00, 0.00, 50.00) to warp to."});
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
}

TEST_F(AgentControl, ObjectMovedByCodeIsFollowedNotSnappedBack) {
  struct Case {
    const char* what;
    Vec3 offset;
  };
  for (Case c : {Case{"a nudge", {0, 0, 0.3f}}, Case{"a jump", {4, 0, -5}}}) {
    SCOPED_TRACE(c.what);
    // walker() adds a floor and an agent each time, so the second case would otherwise run among
    // the objects of the first.
    world.clearScene();
    NavMeshAgent& a = walker();
    Vec3 moved = a.transform().position() + c.offset;
    a.transform().setPosition(moved);
    // The agent has to take over the new place within this one tick. Going back to its old place
    // would miss the bound below in both cases: the nudge is 0.3 long and the jump about 6.4.
    world.tick(kFrame);
    // Where it was put, plus at most one frame of walking.
    EXPECT_LT(engine::distance(a.transform().position(), moved), a.speed * kFrame + 0.02f);
    walk(a);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.06f);
  }
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentControl, UpdatePositionOffSimulatesWithoutMovingTheObject) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, 0});
  a.updatePosition = false;
  a.SetDestination({5, 0, 0});
  world.runFrames(60, kFrame);
  EXPECT_EQ(flat(a.transform().position()), Vec3(0, 0, 0));
  // The simulated agent has gone more than 2 of the 5 units while its object stayed at the start;
  // nextPosition is where game code reads that progress.
  EXPECT_GT(a.nextPosition().x, 2);
}

TEST_F(AgentControl, ResetPathHaltsAndForgetsTheDestination) {
  NavMeshAgent& a = walker();
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.velocity(), Vec3{});
  world.tick(kFrame);
  // Read after one tick, so standing still is asked for from the next frame on.
  Vec3 held = a.transform().position();
  world.runFrames(30, kFrame);
  EXPECT_EQ(a.transform().position(), held);
}

// The service bike's way: the destination is set in a creation handler while the scene
// loads, before any mesh exists.
class GoesSomewhereOnCreation : public engine::Behaviour<GoesSomewhereOnCreation> {
 public:
  engine::Vec3 target;
  bool accepted = false;
  // This reads both the target and the agent of its object, so it must not run before the scene
  // function has set the one and added the other.
  void awake() override { accepted = gameObject().getComponent<NavMeshAgent>()->SetDestination(target); }
};

TEST_F(AgentControl, SceneLoadBuildsTheMeshForDestinationsSetDuringCreation) {
  world.registerScene("Workshop", [](engine::World& w) {
    auto& floor = w.createObject("Floor");
    // The box is 0.2 high and centred at -0.1, which puts its top at y = 0, the height the bike
    // starts from and walks to.
    floor.transform().setPosition({0, -0.1f, 0});
    floor.addComponent<engine::NavMeshSource>().size = {20, 0.2f, 20};
    auto& bike = w.createObject("Motor");
    bike.transform().setPosition({-6, 0, -6});
    // The target is assigned after addComponent returns, and the agent comes a line later still.
    // The load works only because awake() waits until the scene function is done.
    bike.addComponent<GoesSomewhereOnCreation>().target = {6, 0, 6};
    bike.addComponent<NavMeshAgent>();
  });
  world.loadScene("Workshop");
  auto* bike = world.find("Motor");
  ASSERT_TRUE(bike);
  EXPECT_TRUE(bike->getComponent<GoesSomewhereOnCreation>()->accepted);
  walk(*bike->getComponent<NavMeshAgent>());
  EXPECT_LT(flatDistance(bike->transform().position(), {6, 0, 6}), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentControl, WithoutAnyMeshRequestsFailWithOneWarningEach) {
  NavMeshAgent& a = agent({0, 0, 0});
  // No floor is made in this test, so every request is refused. Thirty refusals leave just two
  // lines, one for the failed build and one for the destination; repeating the same request each
  // frame must not flood the log.
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(a.SetDestination({5, 0, 0}));
    world.tick(kFrame);
  }
  EXPECT_EQ(logs.texts(), (std::vector<std::string>{
                              "Navigation mesh build failed: there is no geometry to build from.",
                              "NavMeshAgent on 'Shopper' cannot walk to (5.00, 0.00, 0.00): there is "
                              "no navigation mesh."}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.transform().position(), Vec3(0, 0, 0));
}

TEST_F(AgentControl, AgentPlacedOffTheMeshWarnsOnceAndJoinsWhenMovedOnIt) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({40, 0, 0});
  a.SetDestination({0, 0, 0});
  world.runFrames(30, kFrame);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(logs.texts(), std::vector<std::string>{
                              "NavMeshAgent on 'Shopper' is not on the navigation mesh at (40.00, 0.00, 0.00)."});
  // Only the position changes here. The destination given while the agent was off the mesh is
  // still remembered, and the agent walks to it once it has joined.
  a.transform().setPosition({5, 0, 5});
  walk(a);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 0}), 0.06f);
}

}  // namespace
