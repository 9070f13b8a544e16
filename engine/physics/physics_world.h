#pragma once
// The physics world: one per scene (world.system<PhysicsWorld>()). Each physics step it
// brings static and kinematic colliders to their objects' poses, steps Bullet, writes the
// dynamic bodies back to their transforms, then calls the trigger and collision handlers
// of that step: exits first, then enters and stays, in the colliders' creation order.
//
// Contacts:
// - Trigger events fire for a trigger and any collider overlapping it when at least one of
//   the two belongs to a rigid body or is a character controller. Both objects get the
//   call (and the object of a rigid body the collider belongs to, if it is another).
// - Collision events fire for touching solid colliders when at least one side belongs to a
//   rigid body (kinematic ones included; two kinematic bodies ignore each other) or is a
//   character controller.
// - A side that is disabled or deactivated ends its contacts: the next step sends exit to
//   the other side (and to it, if it is still active). A side that is removed ends them
//   silently: neither side gets exit, since the removed one no longer exists.
// Queries see the colliders as they were at the last step, or as synced by the first query
// of a frame (syncTransforms does it on demand).
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace engine {

class Rigidbody;
class CharacterController;
class WheelCollider;

// What a ray or shape cast found.
struct RaycastHit {
  // World point where the ray or shape met the surface.
  Vec3 point{};
  // Surface normal there.
  Vec3 normal{};
  // Distance along the cast direction from the origin.
  float distance = 0;
  Collider* collider = nullptr;
  // The rigid body of the collider hit, or null.
  Rigidbody* rigidbody = nullptr;
  // The object of the collider hit.
  GameObject* gameObject = nullptr;
};

// Which colliders a query sees.
struct QueryFilter {
  // Layers to consider (bit i = layer i).
  uint32_t layerMask = kAllLayers;
  // Whether trigger colliders are reported.
  bool hitTriggers = false;
  // Colliders of this body are skipped (a wheel casting from its own bike).
  const Rigidbody* ignoreBody = nullptr;
  // Colliders on this object are skipped (a controller probing around itself).
  const GameObject* ignoreObject = nullptr;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // One physics step: sync colliders, wheel forces, step Bullet, write back, dispatch events.
  void fixedStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  // The nearest collider along a ray, if any within maxDistance.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
               float maxDistance = kInfiniteDistance, const QueryFilter& filter = {});
  // Every collider along a ray, nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = kInfiniteDistance,
                                     const QueryFilter& filter = {});
  // Every collider touching a sphere, in creation order.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {});
  // Every collider whose bounds reach into the box round a sphere: a first pass far cheaper
  // than overlapSphere, for callers that measure the shapes found themselves. A superset
  // of what overlapSphere finds (bounds are loose), in no set order.
  // They go into `out` (cleared first), so a caller asking every frame keeps one list.
  void collidersNear(Vec3 center, float radius, const QueryFilter& filter, std::vector<Collider*>& out);
  // The first collider a sphere meets when moved from origin along direction. Colliders the
  // sphere already overlaps at the start are not reported.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                  float maxDistance = kInfiniteDistance, const QueryFilter& filter = {});

  // Brings the physics up to date with the objects' transforms now.
  void syncTransforms();

  // Registration, called by the components themselves.
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);

  // Colliders and bodies currently in the physics (for tests and tools).
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t wheelCount() const;

  // The Bullet side; only this room's sources see its definition.
  physics_detail::Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace engine
