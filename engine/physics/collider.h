#pragma once
// Colliders: the shapes that physics, triggers and queries see. A collider follows its
// object's transform (scaled by the lossy scale) and moves with the nearest Rigidbody on
// its object or above it. The concrete shapes are in colliders.h; the character
// controller is a collider too.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
class GameObject;
class PhysicsWorld;

namespace physics_detail {
struct ColliderSlot;
struct Impl;
// A member that a copy starts empty: spawned copies get their own physics state.
template <class T>
struct Fresh {
  T value{};
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) { return *this; }
};
}  // namespace physics_detail

// Every layer: query masks are bit sets over layers 0..31.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The geometry a collider asks for, in its object's local units, before scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  // Box: full extents.
  Vec3 size = Vec3::one();
  // Sphere and capsule radius.
  float radius = 0.5f;
  // Capsule: end to end, caps included.
  float height = 2.0f;
  // Capsule axis: 0 X, 1 Y, 2 Z.
  int axis = 1;
  // Mesh: the triangle soup, three indices a triangle.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  // Mesh: bumped whenever the triangles change, so the physics rebuilds them.
  int revision = 0;
};

// Base of every collider. Enabled with the component; while it is disabled, or its object
// inactive, it is out of the physics and its contacts end.
class Collider : public Component {
 public:
  // Reports overlaps as trigger events instead of colliding.
  bool isTrigger = false;
  // Offset of the shape from the object's origin, in local units.
  Vec3 center{};
  // Layer 0..31, matched against query layer masks.
  int layer = 0;

  // The rigid body this collider moves with (on this object or the nearest above), or null.
  Rigidbody* attachedRigidbody() const;
  // The shape this collider asks for.
  virtual ColliderShape shape() const = 0;
  // Whether it still asks for `seen`, a shape it asked for before: the same kind with the
  // same fields (a mesh is told apart by its key, not here). The physics asks every step.
  virtual bool asksFor(const ColliderShape& seen) const;
  // True for the character controller.
  virtual bool isCharacter() const { return false; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Impl;
  physics_detail::Fresh<physics_detail::ColliderSlot*> slot_;
};

// One point of a solid contact, seen from the receiving side.
struct ContactPoint {
  // World position of the contact.
  Vec3 point{};
  // Surface normal pointing from the other collider toward the receiver.
  Vec3 normal{};
  // Distance between the surfaces; negative while they overlap.
  float separation = 0;
};

// What a collision handler receives: the other side of a solid contact.
struct Collision {
  // The other collider.
  Collider* collider = nullptr;
  // The other collider's object.
  GameObject* gameObject = nullptr;
  // The rigid body the other collider belongs to, or null.
  Rigidbody* rigidbody = nullptr;
  // The receiver's own collider in this contact.
  Collider* thisCollider = nullptr;
  // Contact points of this step (empty on exit).
  std::vector<ContactPoint> contacts;
  // Velocity of the other side relative to the receiver.
  Vec3 relativeVelocity{};
};

}  // namespace engine
