// One wheel's turn of the per-step work (front first, then back): its share of the engine
// speed, switching between physics wheel and crash collider, brakes and the back wheel's
// grip, the boost (evaluated in both turns, so it drains and refills twice a step), the
// visual spin, and ground contact with the visual suspension.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"
#include "game/racing/scene_pose.h"

namespace game {

namespace {
// Engine braking while coasting with no throttle at all. It reaches the road through the
// driven wheel only, and gently: a closed throttle slows a motorbike by about a tenth of g.
// (A coasting torque far beyond what a tyre can pass locked both wheels the moment the
// throttle was let go, with a skid mark and a stop like an emergency brake.)
constexpr float kCoastBrakeTorque = 300;
// Pushes a motorbike with both wheels in the air back down.
constexpr float kAirborneDownForce = 10000;
// The grip divisor is held above this: a motorbike braking from its very first step would
// otherwise divide by a zero `slip`.
constexpr float kLeastSlip = 0.01f;
}  // namespace

void AIBikeControl::wheelTurn(int index, float dt, float& sum, int& count) {
  WheelComponent& w = wheels[static_cast<size_t>(index)];
  engine::WheelCollider* wc = w.collider.get();
  if (!wc) return;
  const BikeSetting& s = bikeSetting;

  if (w.drive) {
    float contribution;
    if (NeutralGear) contribution = s.idleRPM * 2 * accel;
    else if (brake && currentGear < 2) contribution = accel * s.idleRPM;
    else contribution = wc->rpm();
    sum += contribution;
    ++count;
  }

  wc->setEnabled(!crash);
  if (engine::Collider* own = visualColliders_[static_cast<size_t>(index)].get()) own->setEnabled(crash);

  brakeAndSlip(index, w, *wc);

  if (index == 1) {
    const float grip = s.stiffness / std::max(slip, kLeastSlip);
    wc->forwardFriction.stiffness = grip;
    wc->sidewaysFriction.stiffness = grip;
  }

  boostTurn(dt);

  w.rotation = racing::wrap360(w.rotation + dt * wc->rpm() * 360 / 60);
  if (engine::GameObject* visual = w.wheel.get())
    visual->transform().setLocalRotation(engine::Quat::angleAxis(w.rotation, engine::Vec3::right()));

  groundContact(index, w, *wc, dt);
}

void AIBikeControl::brakeAndSlip(int index, WheelComponent& w, engine::WheelCollider& wc) {
  const bool back = index == 1;
  if (!brake && accel >= 0) {
    wc.brakeTorque = accel == 0 && w.drive ? kCoastBrakeTorque : 0;
    slip = racing::lerp(slip, 1, 0.02f);
    w_rotate = w.rotation;
  } else if ((!brake && accel < 0) || (brake && (accel < 0 || back))) {
    if (brake && accel > 0) slip = racing::lerp(slip, bikeSetting.slipBrake, accel * 0.01f);
    else slip = racing::lerp(slip, 1, speed > 1 ? 0.002f : 0.02f);
    wantedRPM = 0;
    wc.brakeTorque = bikeSetting.brakePower;
    w.rotation = w_rotate;  // the visual spin is held
  }
  // Braking with the throttle open leaves the front wheel as it was.
}

void AIBikeControl::boostTurn(float dt) {
  const BikeSetting& s = bikeSetting;
  if (shift && currentGear >= 2 && speed > 50 && shifmotor) {
    shifting = true;
    if (powerShift == 0) shifmotor = false;
    powerShift = racing::stepToward(powerShift, 0, dt * 10);
    curTorque = powerShift > 0 ? s.shiftPower : s.bikePower;
    boostEffects(true, dt);
  } else {
    shifting = false;
    if (powerShift > 20) shifmotor = true;
    powerShift = racing::stepToward(powerShift, 100, dt * 5);
    curTorque = s.bikePower;
    boostEffects(false, dt);
  }
}

void AIBikeControl::groundContact(int index, WheelComponent& w, engine::WheelCollider& wc, float dt) {
  engine::GameObject* axle = w.axle.get();
  engine::Rigidbody* rb = myRigidbody.get();
  if (!axle || !rb) return;
  const engine::Vec3 local = axle->transform().localPosition();
  const float travel = bikeWheels.setting.Distance;
  engine::WheelHit hit;
  const bool touching = wc.GetGroundHit(hit);
  const bool onGround = touching && (index == 1 || Wheelie == 0);
  float height;
  if (onGround) {
    groundEffects(index, hit, dt);
    engine::GameObject* visual = w.wheel.get();
    engine::Vec3 wheelAt = racing::worldPoint(visual ? *visual : *axle);
    float h = engine::dot(wheelAt - hit.point, transform().up()) - wc.radius;
    height = std::clamp(local.y - h, w.startPos.y - travel, w.startPos.y + travel);
    rb->angularDrag = crash ? 0 : 10;
    grounded = true;
    contactEffects(index, true);
  } else {
    grounded = false;
    contactEffects(index, false);
    height = w.startPos.y - travel;
    engine::WheelCollider* front = wheels[0].collider.get();
    engine::WheelCollider* back = wheels[1].collider.get();
    if (!(front && front->isGrounded()) && !(back && back->isGrounded())) {
      rb->centerOfMass = {0, 0.2f, 0};
      rb->angularDrag = 1;
      rb->AddForce({0, -kAirborneDownForce, 0});
    }
  }
  axle->transform().setLocalPosition({local.x, height, local.z});
}

}  // namespace game
