// Agents joining and leaving the crowd: removal mid-walk, disabling, spawned copies, more
// agents than the crowd first holds, and scene changes.
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using navtest::kFrame;

class AgentLifetime : public navtest::NavFloor {};

TEST_F(AgentLifetime, RemovingAnAgentsObjectMidWalkLeavesTheOthersWalking) {
  floor();
  ASSERT_TRUE(buildFromScene());
  // The two walk side by side in lanes 2 units apart, so neither has to get round the other.
  NavMeshAgent& gone = agent({-5, 0, -1}, "Gone");
  NavMeshAgent& stays = agent({-5, 0, 1}, "Stays");
  gone.SetDestination({5, 0, -1});
  stays.SetDestination({5, 0, 1});
  world.runFrames(30, kFrame);
  // The Ref is taken while the agent is alive and turns false once it is gone. The plain reference
  // must not be used after the tick that removes the object.
  engine::Ref<NavMeshAgent> goneRef(gone);
  world.destroy(gone.gameObject());
  // Still alive, and still walked, until the end of this frame.
  world.tick(kFrame);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(nav().agentCount(), 1u);
  walk(stays);
  EXPECT_LT(flatDistance(stays.transform().position(), {5, 0, 1}), 0.06f);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentLifetime, RemovalInTheSameFrameAsARequestIsHarmless) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, 0});
  a.SetDestination({5, 0, 5});
  // No tick runs between the request and the removal, so the agent goes before a single frame has
  // worked on its path.
  world.destroy(a.gameObject());
  world.runFrames(10, kFrame);
  EXPECT_EQ(nav().agentCount(), 0u);
}

TEST_F(AgentLifetime, DisabledAgentStandsStillAndWalksOnWhenEnabledAgain) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({-5, 0, 0});
  a.SetDestination({5, 0, 0});
  world.runFrames(30, kFrame);
  struct Toggle {
    const char* what;
    void (*off)(NavMeshAgent&);
    void (*on)(NavMeshAgent&);
  };
  // There are two ways out of the crowd: switching off the component or the whole object. The same
  // agent goes through both during one trip.
  const Toggle toggles[] = {
      {"component", [](NavMeshAgent& x) { x.setEnabled(false); }, [](NavMeshAgent& x) { x.setEnabled(true); }},
      {"object", [](NavMeshAgent& x) { x.gameObject().setActive(false); },
       [](NavMeshAgent& x) { x.gameObject().setActive(true); }},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.what);
    t.off(a);
    // The count follows the switch at once, both here and when the agent is enabled again; no tick
    // is needed.
    EXPECT_EQ(nav().agentCount(), 0u);
    Vec3 held = a.transform().position();
    world.runFrames(30, kFrame);
    EXPECT_EQ(a.transform().position(), held);
    t.on(a);
    EXPECT_EQ(nav().agentCount(), 1u);
    world.runFrames(20, kFrame);
    // No new destination is given after enabling, so this progress comes from the one set before
    // the loop.
    EXPECT_GT(a.transform().position().x, held.x + 0.3f);
  }
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), {5, 0, 0}), 0.06f);
}

TEST_F(AgentLifetime, SpawnedCopiesWalkOnTheirOwn) {
  floor();
  ASSERT_TRUE(buildFromScene());
  auto& tpl = world.createTemplate("Customer");
  tpl.addComponent<NavMeshAgent>().speed = 2;
  std::vector<NavMeshAgent*> copies;
  for (int i = 0; i < 3; ++i) {
    auto& copy = world.instantiate(tpl, {-6, 0, -3.0f + 3.0f * i}, engine::Quat::identity());
    copies.push_back(copy.getComponent<NavMeshAgent>());
    copies.back()->SetDestination({6, 0, -3.0f + 3.0f * i});
  }
  // The template has an agent too but does not count as one: three copies make three, not four.
  EXPECT_EQ(nav().agentCount(), 3u);
  EXPECT_FALSE(tpl.getComponent<NavMeshAgent>()->hasPath());
  // Each copy has 12 units to go at speed 2, which takes 6 s; the rest allows for starting and
  // slowing down.
  world.runSeconds(10, kFrame);
  for (int i = 0; i < 3; ++i) {
    // The speed was set on the template alone, so each copy must have taken it over.
    EXPECT_EQ(copies[static_cast<size_t>(i)]->speed, 2);
    EXPECT_LT(flatDistance(copies[static_cast<size_t>(i)]->transform().position(), {6, 0, -3.0f + 3.0f * i}), 0.06f);
  }
}

TEST_F(AgentLifetime, MoreAgentsThanTheCrowdFirstHoldsAllWalk) {
  floor();
  ASSERT_TRUE(buildFromScene());
  // These pointers are kept while more agents are added, so adding one must not move the
  // components already there.
  std::vector<NavMeshAgent*> all;
  for (int i = 0; i < 100; ++i) {
    // This makes five rows of 20, spaced 0.9 apart. Agent 45 is in column 5 of row 2, so it starts
    // at x = -4.5, z = -6.2 and heads for z = 1.8. All walk the same way, so no one meets another
    // head on.
    float x = -9 + 0.9f * static_cast<float>(i % 20), z = -8 + 0.9f * static_cast<float>(i / 20);
    all.push_back(&agent({x, 0, z}, "A" + std::to_string(i)));
    all.back()->SetDestination({x, 0, z + 8});
  }
  EXPECT_EQ(nav().agentCount(), 100u);
  world.runSeconds(2, kFrame);
  for (NavMeshAgent* a : all) {
    EXPECT_TRUE(a->isOnNavMesh());
    // The destination lies 8 beyond the start, so taking 8 off gives the starting z. Each agent
    // must have come more than 1 unit from there.
    EXPECT_GT(a->transform().position().z, a->destination().z - 8 + 1);
  }
}

TEST_F(AgentLifetime, SceneChangeMidWalkIsClean) {
  world.registerScene("Workshop", [](engine::World& w) {
    auto& f = w.createObject("Floor");
    f.transform().setPosition({0, -0.1f, 0});
    f.addComponent<engine::NavMeshSource>().size = {20, 0.2f, 20};
    w.createObject("Shopper").addComponent<NavMeshAgent>();
  });
  world.registerScene("Garage", [](engine::World&) {});
  world.loadScene("Workshop");
  world.find("Shopper")->getComponent<NavMeshAgent>()->SetDestination({5, 0, 5});
  world.runFrames(10, kFrame);
  world.loadScene("Garage");
  world.runFrames(10, kFrame);
  // The empty scene has no agents or floor, and the navigation system of the scene before must not
  // live on in it.
  EXPECT_EQ(world.findSystem<engine::NavSystem>(), nullptr);
  world.loadScene("Workshop");
  world.runFrames(10, kFrame);
  // One agent, not two: the shopper from the first visit went with its scene.
  EXPECT_EQ(nav().agentCount(), 1u);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AgentLifetime, RebuildingTheMeshKeepsAgentsAndTheirDestinations) {
  floor();
  ASSERT_TRUE(buildFromScene());
  NavMeshAgent& a = agent({0, 0, -4});
  a.SetDestination({0, 0, 4});
  world.runFrames(20, kFrame);
  // A table is put down across the way; the mesh is rebuilt around it.
  table({0, 0, 0}, {6, 0, 0.6f});
  ASSERT_TRUE(buildFromScene());
  walk(a);
  EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 4}), 0.06f);
}

}  // namespace
