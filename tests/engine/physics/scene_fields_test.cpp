// The physics components load from scene files by their registered names and fields.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/scene_loader.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Loads one scene from an in-memory string, compares chosen component fields with the JSON, then
// queries the physics world to see that the loaded parts really joined it. The loader gets its
// text through a callback over a map, so no file on disk is needed. The loading check must come
// first, because the lookups after it dereference the objects by name.
TEST(PhysicsSceneFields, ComponentsLoadWithTheirFieldsAndTakePart) {
  std::map<std::string, std::string> files;
  files["Shop.json"] = R"({"objects": [
    {"name": "Floor", "components": {"BoxCollider": {"size": [20, 1, 20], "center": [0, -0.5, 0]}}},
    {"name": "Track", "transform": {"position": [0, -5, 0]}, "components": {"MeshCollider": {
        "vertices": [[-9, 0, -9], [9, 0, -9], [9, 0, 9]], "indices": [0, 2, 1], "layer": 2}}},
    {"name": "Kasir", "transform": {"position": [4, 1, 0]},
     "components": {"SphereCollider": {"radius": 1.5, "isTrigger": true}}},
    {"name": "Bike", "transform": {"position": [-4, 3, 0]}, "components": {
        "CapsuleCollider": {"radius": 0.3, "height": 1.8, "direction": 2},
        "Rigidbody": {"mass": 150, "drag": 0.5, "angularDrag": 10, "useGravity": false,
                      "isKinematic": true, "centerOfMass": [0, 0.2, 0], "constraints": 64}}},
    {"name": "Player", "transform": {"position": [0, 1, 0]}, "components": {"CharacterController": {
        "radius": 0.4, "height": 1.6, "center": [0, 0.1, 0], "stepOffset": 0.25,
        "slopeLimit": 50, "skinWidth": 0.05}}}
  ]})";
  engine::scene::SceneLoader loader(
      [files](const std::string& path) -> std::optional<std::string> {
        // The scene is called Shop but stored under Shop.json, so the loader has to add the
        // extension; an unknown path yields nullopt.
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      {"Shop"});
  engine::World world;
  // An empty string means success; comparing with it prints the loader's message when loading
  // fails.
  ASSERT_EQ(loader.tryLoad(world, "Shop"), "");

  auto* box = world.find("Floor")->getComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, (Vec3{20, 1, 20}));
  EXPECT_EQ(world.find("Track")->getComponent<engine::MeshCollider>()->indices, (std::vector<int>{0, 2, 1}));
  EXPECT_TRUE(world.find("Kasir")->getComponent<engine::SphereCollider>()->isTrigger);
  auto* capsule = world.find("Bike")->getComponent<engine::CapsuleCollider>();
  EXPECT_EQ(capsule->direction, 2);
  auto* rb = world.find("Bike")->getComponent<engine::Rigidbody>();
  EXPECT_EQ(rb->mass, 150);
  EXPECT_EQ(rb->angularDrag, 10);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints::FreezeRotationZ);
  EXPECT_EQ(rb->centerOfMass, (Vec3{0, 0.2f, 0}));
  auto* cc = world.find("Player")->getComponent<engine::CharacterController>();
  EXPECT_EQ(cc->radius, 0.4f);
  EXPECT_EQ(cc->slopeLimit, 50);
  EXPECT_EQ(cc->skinWidth, 0.05f);

  // Everything loaded took part in the physics.
  auto& physics = world.system<engine::PhysicsWorld>();
  // The controller counts as a collider beside the box, mesh, sphere and capsule, but not as a
  // body; the kinematic bike is the one body.
  EXPECT_EQ(physics.colliderCount(), 5u);
  EXPECT_EQ(physics.bodyCount(), 1u);
  engine::RaycastHit hit;
  // The player's top is at 1 + 0.1 + 0.8 = 1.9 and the floor's at 0, so the ray meets the player
  // first.
  ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, cc);  // the player stands on the floor at the origin
  engine::QueryFilter layer2;
  layer2.layerMask = 1u << 2;
  // The floor covers this spot at y = 0, so only the layer mask lets the ray reach the track at y
  // = -5. The point x = 1, z = -1 lies inside its single triangle, which covers the side where x
  // is at least z.
  ASSERT_TRUE(physics.raycast({1, 10, -1}, {0, -1, 0}, hit, 100, layer2));
  EXPECT_EQ(hit.gameObject->name, "Track");
}

}  // namespace
}  // namespace physics_test
