// The mesh built from a scene: static solid colliders and NavMeshSource boxes count, walkers,
// triggers and bodies the physics moves do not.
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/nav/nav_scene_geometry.h"
#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::BoxCollider;
using engine::NavMeshAgent;
using engine::Vec3;

class SceneGeometry : public navtest::NavFloor {
 protected:
  // Returns the object so that a test can chain a body or an agent onto it; size is the full edge
  // length, not half.
  engine::GameObject& boxCollider(const std::string& name, Vec3 center, Vec3 size) {
    auto& o = world.createObject(name);
    o.transform().setPosition(center);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
};

TEST_F(SceneGeometry, StaticSolidCollidersCountAndMovingOnesDoNot) {
  boxCollider("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
  boxCollider("Kinematic stand", {3, 0.4f, 3}, {1, 0.8f, 1}).addComponent<engine::Rigidbody>().isKinematic = true;
  boxCollider("Falling crate", {-3, 0.4f, 3}, {1, 0.8f, 1}).addComponent<engine::Rigidbody>();
  boxCollider("Trigger zone", {0, 0.5f, -3}, {2, 1, 2}).getComponent<BoxCollider>()->isTrigger = true;
  auto& walker = boxCollider("Shopper", {5, 1, -5}, {0.6f, 2, 0.6f});
  walker.addComponent<NavMeshAgent>();
  auto& marked = boxCollider("Table", {-3, 0.4f, -3}, {2, 0.8f, 1});
  // The table carries a collider and a source of the same size. Only the source may yield a box,
  // or a walkable twin would stand beside the unwalkable one.
  marked.addComponent<engine::NavMeshSource>().walkable = false;
  marked.getComponent<engine::NavMeshSource>()->size = {2, 0.8f, 1};

  engine::NavGeometry g = engine::collectSceneGeometry(world);
  // Floor, kinematic stand and the marked table (once, from its NavMeshSource).
  ASSERT_EQ(g.boxes.size(), 3u);
  std::vector<Vec3> centres;
  std::vector<bool> walkable;
  for (const auto& b : g.boxes) {
    centres.push_back(b.center);
    walkable.push_back(b.walkable);
  }
  // The comparison is ordered: the table comes first though it was created last, and entry i of
  // walkable belongs to entry i of centres.
  EXPECT_EQ(centres, (std::vector<Vec3>{{-3, 0.4f, -3}, {0, -0.1f, 0}, {3, 0.4f, 3}}));
  EXPECT_EQ(walkable, (std::vector<bool>{false, true, true}));
}

TEST_F(SceneGeometry, ScaledRotatedBoxAndMeshCollidersLandInWorldSpace) {
  auto& floor = world.createObject("Floor");
  floor.transform().setPosition({10, 0, 0});
  floor.transform().setLocalScale({2, 1, 2});
  auto& mesh = floor.addComponent<engine::MeshCollider>();
  mesh.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
  auto& wall = boxCollider("Wall", {0, 1, 0}, {4, 2, 0.2f});
  wall.transform().setEulerAngles({0, 90, 0});
  wall.transform().setLocalScale({1, 1, 2});

  engine::NavGeometry g = engine::collectSceneGeometry(world);
  ASSERT_EQ(g.vertices.size(), 4u);
  // Corner (1, 0, 1) scaled by (2, 1, 2) and moved 10 along x gives (12, 0, 2).
  EXPECT_EQ(g.vertices[2], Vec3(12, 0, 2));
  ASSERT_EQ(g.boxes.size(), 1u);
  // Half extents stay in the wall's own axes and include its scale: x is 4 * 1 / 2 = 2, z is 0.2 *
  // 2 / 2 = 0.2.
  EXPECT_NEAR(g.boxes[0].halfExtents.x, 2, 1e-5);
  EXPECT_NEAR(g.boxes[0].halfExtents.z, 0.2f, 1e-5);
  Vec3 min, max;
  ASSERT_TRUE(g.bounds(min, max));
  // Turned 90 degrees, the wall runs along Z.
  EXPECT_NEAR(min.z, -2, 1e-4);
  EXPECT_NEAR(max.x, 12, 1e-4);
}

TEST_F(SceneGeometry, AgentWalksAroundABoxColliderTable) {
  boxCollider("Floor", {0, -0.5f, 0}, {20, 1, 20});
  boxCollider("Meja", {0, 0.4f, 0}, {6, 0.8f, 0.6f});
  NavMeshAgent& a = agent({0, 0, -3});
  ASSERT_TRUE(a.SetDestination({0, 0, 3}));
  float closest = 100;
  // A new agent has no velocity yet, so pathPending has to carry the loop into its first tick; 900
  // ticks bound it if the agent never stops.
  for (int i = 0; i < 900 && (a.pathPending() || a.velocity().sqrLength() > 0); ++i) {
    world.tick(navtest::kFrame);
    Vec3 p = a.transform().position();
    // Samples only while x is between the table's ends; crossing z = 0 beyond them is the expected
    // way round.
    if (std::fabs(p.x) < 3) closest = std::min(closest, std::fabs(p.z));
  }
  // The table's face is at 0.3, so this demands more than 0.1 between it and the agent's position.
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 3}), 0.06f);
  EXPECT_NEAR(a.transform().position().y, 0, 0.03);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
