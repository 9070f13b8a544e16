#pragma once
// A wheel on a rigid body: a suspension found by a ray cast, tyre forces from friction
// curves, and the wheel's own spin. It runs inside the physics step, before Bullet steps:
// the ray goes from the wheel's mount (its object's position plus `center`) down the
// object's own down axis over the suspension travel and the radius. Where it meets ground,
// the spring and damper push the body along the contact normal, and the tyre pushes it
// forward and sideways by how much the contact slips against the wheel's rolling speed.
// The rolling force is solved at the step's end, with the step's drive and brake already on
// the wheel, so a drive the tyre can carry keeps the wheel close to the road's speed. A face
// steeper than 60 degrees (the side of a wall) is not ground: the tyre presses against it
// but gets no grip along it, and the wheel reports no hit.
//
// The wheel belongs to the nearest enabled Rigidbody on its object or above; without one it
// only spins. Disabled (or on an inactive object) it applies nothing and reports no hit.
// Values written between steps take effect at the next step; reads show the last step.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_friction.h"

namespace engine {

namespace physics_detail {
struct WheelSlot;
}

// The spring of a suspension.
struct JointSpring {
  // Force per unit of compression (N/m).
  float spring = 35000;
  // Force per unit of compression speed (N s/m).
  float damper = 4000;
  // Where along the travel the spring is at rest: 0 fully extended, 1 fully compressed.
  float targetPosition = 0;

  template <class Fields>
  void fields(Fields& f) {
    f.field("spring", spring);
    f.field("damper", damper);
    f.field("targetPosition", targetPosition);
  }
};

// What a wheel touches.
struct WheelHit {
  // World point where the tyre meets the ground, and the ground's normal there.
  Vec3 point{};
  Vec3 normal{};
  // The tyre's rolling and sideways directions on the ground this step.
  Vec3 forwardDir{};
  Vec3 sidewaysDir{};
  // The collider touched.
  Ref<Collider> collider;
  // Suspension force of this step (N), the load the tyre carries.
  float force = 0;
  // Slip along the rolling direction, what is left of it once the tyre's force of the step
  // has acted: positive when the wheel spins faster than the ground goes by (driving),
  // negative when slower (braking), about -1 for a locked wheel.
  float forwardSlip = 0;
  // Slip across it: the sideways speed of the contact over the forward speed.
  float sidewaysSlip = 0;
};

class WheelCollider : public Behaviour<WheelCollider> {
 public:
  // Offset of the mount from the object's origin, local units.
  Vec3 center{};
  float radius = 0.3f;
  // The wheel's mass (kg): its spin inertia is mass * radius^2 / 2.
  float mass = 20;
  // Suspension travel: how far below the mount the wheel's centre can hang.
  float suspensionDistance = 0.2f;
  JointSpring suspensionSpring;
  // Grip along and across the rolling direction.
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  // Drive torque (N m), positive rolls forward.
  float motorTorque = 0;
  // Brake torque (N m); it slows the spin and never reverses it.
  float brakeTorque = 0;
  // Degrees about the wheel's up axis; positive turns right.
  float steerAngle = 0;

  // Revolutions per minute of the wheel's spin.
  float rpm() const;
  // Radians per second.
  float angularVelocity() const { return omega_; }
  // True when the last step found ground under the wheel.
  bool isGrounded() const;
  // The last step's contact; false (and `hit` untouched) when there was none.
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel centre's world position after the last step (the mount without ground).
  Vec3 wheelCenter() const { return centerWorld_; }
  // How far the suspension is compressed, 0..suspensionDistance.
  float compression() const { return grounded_ ? compression_ : 0; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct physics_detail::Impl;
  physics_detail::Fresh<physics_detail::WheelSlot*> slot_;
  float omega_ = 0;
  bool grounded_ = false;
  float compression_ = 0;
  Vec3 centerWorld_{};
  WheelHit hit_;
};

}  // namespace engine
