// The wheel component's own side: its reads and its joining and leaving the physics. The
// simulation itself is in wheel_step.cpp.
#include "engine/physics/wheel_collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/fields.h"

namespace engine {

// A full turn is 2 pi radians, so 10 rad/s reads as about 95.5; the sign of the spin is kept.
float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * kPi); }

// onDestroy drops the slot without clearing grounded_, so the flag counts only while the wheel has
// a slot.
bool WheelCollider::isGrounded() const { return grounded_ && slot_.value != nullptr; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded()) return false;
  hit = hit_;
  return true;
}

void WheelCollider::onEnable() { world().system<PhysicsWorld>().addWheel(*this); }

void WheelCollider::onDisable() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeWheel(*this);
  // No step visits a removed wheel, so its last contact is cleared here; omega_ stays, and a wheel
  // enabled again resumes its old spin.
  grounded_ = false;
  compression_ = 0;
  hit_ = WheelHit{};
}

// After onDisable the slot is already null, which makes a second removal do nothing.
void WheelCollider::onDestroy() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeWheel(*this);
}

}  // namespace engine

// Only settings are listed; spin and contact are left to the step.
RODADUA_COMPONENT(engine::WheelCollider, "WheelCollider") {
  f.field("center", c.center);
  f.field("radius", c.radius);
  f.field("mass", c.mass);
  f.field("suspensionDistance", c.suspensionDistance);
  f.field("suspensionSpring", c.suspensionSpring);
  f.field("forwardFriction", c.forwardFriction);
  f.field("sidewaysFriction", c.sidewaysFriction);
  f.field("motorTorque", c.motorTorque);
  f.field("brakeTorque", c.brakeTorque);
  f.field("steerAngle", c.steerAngle);
}
