// Ray, sphere-overlap and sphere-cast queries: nearest first, triggers skipped unless
// asked, layer masks, a body's own colliders skipped on request, bad meshes reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::QueryFilter;
using engine::RaycastHit;

class Queries : public PhysicsTest {
 protected:
  // Along +X from the origin: a trigger at 2, a box at 5 (layer 3), a box at 8.
  void SetUp() override {
    trigger = &box("Zone", {2, 0, 0}, {1, 1, 1}, true);
    near = &box("Near", {5, 0, 0}, {1, 1, 1});
    near->layer = 3;
    far = &box("Far", {8, 0, 0}, {1, 1, 1});
  }
  engine::BoxCollider *trigger = nullptr, *near = nullptr, *far = nullptr;
};

TEST_F(Queries, RaycastHitsTheNearestSolidColliderAndSkipsTriggers) {
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.gameObject, &near->gameObject());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(Queries, RaycastOptionsTable) {
  struct Case {
    const char* name;
    QueryFilter filter;
    float maxDistance;
    const char* expected;  // object hit, or "" for none
  };
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  QueryFilter notLayer3;
  notLayer3.layerMask = engine::kAllLayers & ~(1u << 3);
  QueryFilter onlyLayer3;
  onlyLayer3.layerMask = 1u << 3;
  QueryFilter ignoreNear;
  ignoreNear.ignoreObject = &near->gameObject();
  for (const Case& c : {Case{"triggers asked for", withTriggers, 100, "Zone"},
                        Case{"layer 3 masked out", notLayer3, 100, "Far"},
                        Case{"only layer 3", onlyLayer3, 100, "Near"},
                        Case{"object ignored", ignoreNear, 100, "Far"},
                        Case{"too short", QueryFilter{}, 4.4f, ""},
                        Case{"just long enough", QueryFilter{}, 4.6f, "Near"}}) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = physics().raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.filter);
    EXPECT_EQ(found ? hit.gameObject->name : std::string(), c.expected);
  }
}

TEST_F(Queries, RaycastMissesWhenNothingIsThereOrTheDirectionIsZero) {
  RaycastHit hit;
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
}

TEST_F(Queries, RaycastAllListsEveryColliderNearestFirst) {
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  auto hits = physics().raycastAll({0, 0, 0}, {1, 0, 0}, 100, withTriggers);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Near", "Far"}));
  EXPECT_EQ(physics().raycastAll({0, 0, 0}, {1, 0, 0}).size(), 2u);
}

TEST_F(Queries, RaycastSeesAColliderMovedSinceTheLastStepOnceSynced) {
  frames(1);
  near->transform().setPosition({5, 10, 0});
  physics().syncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, far);
}

TEST_F(Queries, OverlapSphereFindsExactlyTheCollidersTouchingIt) {
  // Spheres of radius 0.5 at x = 1, 1.9, 3 around a query sphere of radius 1 at the
  // origin: the first two touch it (gap -0.5 and -0.4 ... -0.1 would too), the third not.
  for (auto [name, x] : {std::pair{"A", 1.0f}, std::pair{"B", 1.4f}, std::pair{"C", 1.6f}, std::pair{"D", 3.0f}}) {
    auto& o = make(name, {x, 20, 0});
    o.addComponent<engine::SphereCollider>().radius = 0.5f;
  }
  auto found = physics().overlapSphere({0, 20, 0}, 1.0f);
  std::vector<std::string> names;
  for (auto* c : found) names.push_back(c->gameObject().name);
  // A and B overlap (centres 1.0 and 1.4 < 1.5 apart); C (1.6) and D are outside.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Queries, OverlapSphereSkipsTriggersUnlessAskedAndReportsEachColliderOnce) {
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  EXPECT_TRUE(physics().overlapSphere({2, 0, 0}, 0.6f).empty());
  auto found = physics().overlapSphere({2, 0, 0}, 0.6f, withTriggers);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], trigger);
  // A big sphere over everything lists each collider once, in creation order.
  auto all = physics().overlapSphere({5, 0, 0}, 10, withTriggers);
  EXPECT_EQ(all, (std::vector<engine::Collider*>{trigger, near, far}));
}

TEST_F(Queries, QueriesTellWhichColliderOfABodyWasHit) {
  // A body with two child colliders: the ray along y = 1 must name the upper one.
  auto& bike = make("Bike", {0, 0, 10});
  auto& rb = bike.addComponent<engine::Rigidbody>();
  rb.isKinematic = true;
  auto& low = world.createObject("Low", &bike);
  low.addComponent<engine::BoxCollider>();
  auto& high = world.createObject("High", &bike);
  high.transform().setLocalPosition({0, 1, 0});
  auto& highBox = high.addComponent<engine::BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({-5, 1, 10}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &highBox);
  EXPECT_EQ(hit.rigidbody, &rb);
  auto inside = physics().overlapSphere({0, 1, 10}, 0.2f);
  EXPECT_EQ(inside, std::vector<engine::Collider*>{&highBox});
  // A wheel casting from inside its own bike skips the bike.
  QueryFilter ownBike;
  ownBike.ignoreBody = &rb;
  EXPECT_FALSE(physics().raycast({-5, 1, 10}, {1, 0, 0}, hit, 100, ownBike));
}

TEST_F(Queries, AChildColliderOfAMovingBodyIsFoundWhereItWentOnTheBodyAndAsScaled) {
  // The body moves every frame; its child moves on it, then the rig above both is scaled.
  auto& rig = make("Rig", {0, 0, 10});
  auto& bike = world.createObject("Bike", &rig);
  bike.addComponent<engine::Rigidbody>().isKinematic = true;
  auto& high = world.createObject("High", &bike);
  high.transform().setLocalPosition({0, 1, 0});
  auto& highBox = high.addComponent<engine::BoxCollider>();
  auto ride = [&](int n) {
    for (int i = 0; i < n; ++i) {
      bike.transform().setLocalPosition(bike.transform().localPosition() + Vec3{0.1f, 0, 0});
      frames(1);
    }
  };
  RaycastHit hit;
  ride(3);
  ASSERT_TRUE(physics().raycast({-5, 1, 10}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, -0.2f, 1e-3f);

  high.transform().setLocalPosition({0, 2, 0});
  ride(3);
  EXPECT_FALSE(physics().raycast({-5, 1, 10}, {1, 0, 0}, hit));
  ASSERT_TRUE(physics().raycast({-5, 2, 10}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &highBox);
  EXPECT_NEAR(hit.point.x, 0.1f, 1e-3f);

  // Twice the size: the box is 2 high about y = 4 and starts 1 before its centre.
  rig.transform().setLocalScale({2, 2, 2});
  ride(1);
  ASSERT_TRUE(physics().raycast({-5, 4.8f, 10}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &highBox);
  EXPECT_NEAR(hit.point.x, 2 * 0.7f - 1, 1e-3f);
}

TEST_F(Queries, SphereCastFindsWhereTheSphereFirstTouches) {
  struct Case {
    float y;          // height of the cast; the box "Near" spans -0.5 .. 0.5 with its face at x 4.5
    float distance;   // how far the centre travels before touching
    float normalX;
  };
  // Level with the box it meets the face. Above its top it meets the top edge, which
  // Bullet rounds by its 0.04 collision margin: edge centre (4.54, 0.46), reach 0.54, so
  // x = 4.54 - sqrt(0.54^2 - 0.34^2).
  for (Case c : {Case{0.3f, 4.0f, -1.0f}, Case{0.8f, 4.1205f, -0.777f}}) {
    SCOPED_TRACE(c.y);
    RaycastHit hit;
    ASSERT_TRUE(physics().sphereCast({0, c.y, 0}, 0.5f, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    EXPECT_NEAR(hit.normal.x, c.normalX, 0.01f);
  }
  RaycastHit hit;
  // Passing above the boxes it meets nothing.
  EXPECT_FALSE(physics().sphereCast({0, 1.2f, 0}, 0.5f, {1, 0, 0}, hit, 100));
}

TEST_F(Queries, MeshFloorIsHitAndABrokenMeshIsReportedAndLeftOut) {
  auto& ground = make("Track", {0, -1, 0});
  ground.addComponent<engine::MeshCollider>().setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                      {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &ground);
  EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);

  auto& broken = make("Broken", {0, -3, 0});
  broken.addComponent<engine::MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
  auto& odd = make("Odd", {0, -3, 0});
  odd.addComponent<engine::MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
  // A mesh added empty and filled later is no error.
  make("Later", {0, -3, 0}).addComponent<engine::MeshCollider>();
  frames(3);
  EXPECT_EQ(logs.texts(engine::LogLevel::Error),
            (std::vector<std::string>{
                "MeshCollider on \"Broken\" is left out: index 7 is outside its 2 vertices.",
                "MeshCollider on \"Odd\" is left out: its index count is not a multiple of 3."}));
}

}  // namespace
}  // namespace physics_test
