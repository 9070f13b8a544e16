// Rigid body inputs are gathered here and handed to Bullet at the next step; reads come
// from Bullet's body when there is one, from the fields otherwise.
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/bullet_internal.h"
#include "engine/scene/fields.h"

namespace engine {

using physics_detail::toQuat;
using physics_detail::toVec;

// Calls add up until the step. Continuous modes gather as force and instant ones as a velocity
// change, so an impulse of 10 on a mass of 2 adds 5.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  auto& pd = pending_.value;
  // The floor keeps the impulse division finite for a zero or negative mass.
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: pd.force += force; break;
    case ForceMode::Acceleration: pd.force += force * m; break;
    case ForceMode::Impulse: pd.deltaVelocity += force / m; break;
    case ForceMode::VelocityChange: pd.deltaVelocity += force; break;
  }
}

// Unlike AddForce, nothing is converted here: each mode has its own sum, because turning torque
// into angular velocity takes the inertia, which is applied in the step.
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  auto& pd = pending_.value;
  switch (mode) {
    case ForceMode::Force: pd.torque += torque; break;
    case ForceMode::Acceleration: pd.angularAcceleration += torque; break;
    case ForceMode::Impulse: pd.torqueImpulse += torque; break;
    case ForceMode::VelocityChange: pd.deltaAngular += torque; break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm starts at the centre of mass, not the object's origin. A force of (0, 10, 0)
  // applied 1 along x from it gives a torque of (0, 0, 10).
  AddTorque(cross(worldPoint - worldCenterOfMass(), force), mode);
}

// Targets do not add up: a second call before the step replaces the first.
void Rigidbody::MovePosition(Vec3 position) {
  pending_.value.hasPosition = true;
  pending_.value.position = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
  pending_.value.hasRotation = true;
  pending_.value.rotation = rotation.normalized();
}

RigidbodyState Rigidbody::state() const {
  RigidbodyState s;
  s.mass = std::max(mass, 1e-4f);
  s.isKinematic = isKinematic;
  const physics_detail::BodySlot* b = slot_.value;
  // A body outside the world is read from the transform and fields instead.
  if (b && b->body && b->inWorld) {
    const btTransform& t = b->body->getWorldTransform();
    s.rotation = toQuat(t.getRotation()).normalized();
    s.worldCenterOfMass = toVec(t.getOrigin());
    // Bullet's body origin is the centre of mass, so the offset is turned with the body and taken
    // off. With no rotation, a centre at height 3 and an offset of 1 up put the object at height
    // 2.
    s.position = s.worldCenterOfMass - s.rotation * centerOfMass;
    s.velocity = toVec(b->body->getLinearVelocity());
    s.angularVelocity = toVec(b->body->getAngularVelocity());
  } else {
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.worldCenterOfMass = s.position + s.rotation * centerOfMass;
    s.velocity = velocity;
    s.angularVelocity = angularVelocity;
  }
  return s;
}

Vec3 Rigidbody::position() const { return state().position; }
Quat Rigidbody::rotation() const { return state().rotation; }
Vec3 Rigidbody::worldCenterOfMass() const { return state().worldCenterOfMass; }

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  RigidbodyState s = state();
  // Turning at 2 about y, a point 1 along z from the centre gains 2 along x.
  return s.velocity + cross(s.angularVelocity, worldPoint - s.worldCenterOfMass);
}

void Rigidbody::onEnable() { world().system<PhysicsWorld>().addBody(*this); }

void Rigidbody::onDisable() {
  // The physics system may already be gone, and then there is nothing to leave.
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeBody(*this);
  // What was asked of a body that left is not kept for its return.
  pending_.value = Pending{};
}

void Rigidbody::onDestroy() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeBody(*this);
}

}  // namespace engine

// The velocities are not among these fields.
RODADUA_COMPONENT(engine::Rigidbody, "Rigidbody") {
  f.field("mass", c.mass);
  f.field("drag", c.drag);
  f.field("angularDrag", c.angularDrag);
  f.field("useGravity", c.useGravity);
  f.field("isKinematic", c.isKinematic);
  f.field("centerOfMass", c.centerOfMass);
  f.field("constraints", c.constraints);  // RigidbodyConstraints bits
}
