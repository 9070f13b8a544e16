// The per-frame work: the driver's part (bike_driver.cpp) first, then the handlebar, lean,
// wheelie and the correction that keeps the rigid body at roll 0 (or 180 when upside down).
#include "engine/core/world.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"

namespace game {

void AIBikeControl::update() {
  if (!ready_) return;
  const BikeSetting& s = bikeSetting;
  const float dt = world().time().deltaTime;

  driverFrame();

  steer2 = racing::lerpAngle(steer2, steer * -s.maxSteerAngle, dt * 10);
  MotorRotation = racing::lerpAngle(MotorRotation, steer2 * s.maxTurn * engine::clamp01(speed / 100), dt * 5);
  if (engine::GameObject* bar = s.bikeSteer.get()) {
    engine::WheelCollider* front = wheels[0].collider.get();
    float angle = front ? front->steerAngle : 0;
    bar->transform().setLocalRotation(SteerRotation * engine::Quat::angleAxis(angle, engine::Vec3::up()));
  }

  engine::GameObject* body = s.MainBody.get();
  if (crash) {
    if (body) body->transform().setLocalRotation(engine::Quat::identity());
    Wheelie = 0;
    return;
  }
  const float roll = transform().eulerAngles().z;
  flipRotate = roll > 90 && roll < 270 ? 180 : 0;
  // A motorbike at the scene's root (the usual case) has its local roll already in hand.
  const float z = gameObject().parent() ? transform().localEulerAngles().z : roll;
  Wheelie = engine::clamp(Wheelie, 0, s.maxWheelie);
  if (shifting) Wheelie += s.speedWheelie * dt / (speed / 50);
  else Wheelie = racing::stepToward(Wheelie, 0, s.speedWheelie * 2 * dt * 1.3f);
  // Euler angles (x, 0, z) are a roll about Z, then a pitch about X.
  deltaRotation1 = engine::Quat::angleAxis(-Wheelie, engine::Vec3::right()) *
                   engine::Quat::angleAxis(flipRotate - z + MotorRotation, engine::Vec3::forward());
  deltaRotation2 = engine::Quat::angleAxis(flipRotate - z, engine::Vec3::forward());
  // On the orientation the driver's turn of this frame left (the body's own reads the last step).
  if (engine::Rigidbody* rb = myRigidbody.get()) rb->MoveRotation(transform().rotation() * deltaRotation2);
  if (body) body->transform().setLocalRotation(deltaRotation1);
}

}  // namespace game
