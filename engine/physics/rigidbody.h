#pragma once
// Rigid bodies: an object that the physics moves (dynamic) or that code moves and that
// pushes others (kinematic). Colliders on the object and its children move with it.
// Designer fields can be changed at any time; the physics picks them up at the next step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
}

// How AddForce and AddTorque apply their amount.
enum class ForceMode {
  Force,          // continuous, mass-dependent, over the coming step
  Acceleration,   // continuous, ignores mass
  Impulse,        // instant, mass-dependent
  VelocityChange  // instant, ignores mass
};

// Bits of Rigidbody::constraints: world axes along or about which the body may not move.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 1;
  static constexpr int FreezePositionY = 1 << 2;
  static constexpr int FreezePositionZ = 1 << 3;
  static constexpr int FreezeRotationX = 1 << 4;
  static constexpr int FreezeRotationY = 1 << 5;
  static constexpr int FreezeRotationZ = 1 << 6;
  // About the body's own forward (local Z) axis, whichever way it faces: a motorbike that
  // may steer, climb and pitch but not fall over sideways.
  static constexpr int FreezeLocalRotationZ = 1 << 7;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

// A body's motion as plain values (for the wheel model and other code that reads it).
struct RigidbodyState {
  Vec3 position{};
  Quat rotation{};
  Vec3 velocity{};
  // Radians per second about the world axes.
  Vec3 angularVelocity{};
  Vec3 worldCenterOfMass{};
  float mass = 1;
  bool isKinematic = false;
};

class Rigidbody final : public Behaviour<Rigidbody> {
 public:
  // Kilograms; below 0.0001 counts as 0.0001.
  float mass = 1;
  // Linear damping: velocity shrinks by 1 / (1 + drag * dt) each step.
  float drag = 0;
  // The same for the angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved by code (transform, MovePosition); pushes dynamic bodies, is not pushed.
  bool isKinematic = false;
  // World velocity; read after each step, written values take effect at the next.
  Vec3 velocity{};
  // Radians per second about the world axes; same rules as velocity.
  Vec3 angularVelocity{};
  // Centre of mass relative to the object's origin, in its rotated frame (world units).
  Vec3 centerOfMass{};
  // RigidbodyConstraints bits.
  int constraints = RigidbodyConstraints::None;

  // Adds a force (or acceleration, impulse, velocity change) through the centre of mass.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Adds a torque about the world axes (same modes).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Adds a force at a world point: the force plus the torque it makes about the centre.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Moves the body to a world position during the next step (kinematic bodies sweep there
  // and push what is in the way; dynamic ones are placed there).
  void MovePosition(Vec3 position);
  // The same for the rotation.
  void MoveRotation(Quat rotation);

  // The body's pose and motion now.
  RigidbodyState state() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Velocity of a world point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct physics_detail::Impl;
  // Inputs collected between steps.
  struct Pending {
    Vec3 force{};
    Vec3 torque{};
    Vec3 angularAcceleration{};
    Vec3 deltaVelocity{};
    Vec3 deltaAngular{};   // angular velocity change (already divided by inertia)
    Vec3 torqueImpulse{};  // angular impulse, divided by inertia in the step
    bool hasPosition = false;
    bool hasRotation = false;
    Vec3 position{};
    Quat rotation{};
  };
  physics_detail::Fresh<Pending> pending_;
  physics_detail::Fresh<physics_detail::BodySlot*> slot_;
};

}  // namespace engine
