/*
 * Each frame eases a heading and a position toward a spot behind the target, then has settle
 * correct the result for obstacles and ground before moving and aiming the camera. The next frame
 * eases from that corrected position, so the camera drifts back out after a pull-in. The first
 * frame with a target snaps instead.
 */
#include "game/racing/bike_chase_camera.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/fields.h"
#include "game/racing/racing_math.h"

namespace game {

engine::Vec3 BikeChaseCamera::place(float yaw) const {
  const engine::Vec3 at = target->transform().position();
  return at + engine::Quat::euler(0, yaw, 0) * engine::Vec3{0, height, -distance};
}

void BikeChaseCamera::settle(engine::Vec3 wanted) {
  engine::GameObject& bike = *target;
  const engine::Vec3 pivot = bike.transform().position() + engine::Vec3{0, lookHeight, 0};
  auto& physics = world().system<engine::PhysicsWorld>();
  engine::QueryFilter filter;
  // The first ray starts at the bike, so its own body must not count as an obstacle.
  filter.ignoreBody = bike.getComponentInParent<engine::Rigidbody>();
  // Something solid between the bike and the camera: come in front of it.
  engine::RaycastHit hit;
  engine::Vec3 toCamera = wanted - pivot;
  float reach = toCamera.length();
  // The length check avoids normalizing a near-zero vector. A hit at 2 units puts the camera at
  // 1.7, one at 0.4 at the minimum of 0.3.
  if (reach > 1e-3f && physics.raycast(pivot, toCamera, hit, reach, filter))
    wanted = pivot + toCamera.normalized() * std::max(0.3f, hit.distance - 0.3f);
  // Never under the ground below.
  if (physics.raycast(wanted + engine::Vec3{0, 3, 0}, engine::Vec3::down(), hit, 6, filter))
    wanted.y = std::max(wanted.y, hit.point.y + groundClearance);
  transform().setPosition(wanted);
  transform().lookAt(pivot);
}

void BikeChaseCamera::snap() {
  if (!target) return;
  yaw_ = target->transform().eulerAngles().y;
  placed_ = true;
  settle(place(yaw_));
}

void BikeChaseCamera::update() {
  if (!target) return;
  if (!placed_) {
    snap();
    return;
  }
  const float dt = world().time().deltaTime;
  yaw_ = racing::lerpAngle(yaw_, target->transform().eulerAngles().y, dt * turnSpeed);
  // Caps the blend at the full way: at followSpeed 6, a 0.25 s frame would otherwise give 1.5.
  engine::Vec3 wanted = engine::lerp(transform().position(), place(yaw_), engine::clamp01(dt * followSpeed));
  settle(wanted);
}

}  // namespace game

RODADUA_COMPONENT(game::BikeChaseCamera, "BikeChaseCamera") {
  f.field("target", c.target);
  f.field("distance", c.distance);
  f.field("height", c.height);
  f.field("lookHeight", c.lookHeight);
  f.field("followSpeed", c.followSpeed);
  f.field("turnSpeed", c.turnSpeed);
  f.field("groundClearance", c.groundClearance);
}
