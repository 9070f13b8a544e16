// The vehicle's per-step work, in the order it must run: speed, the crash-dependent body
// set-up, the control gate, brake lights, the automatic gearbox, reverse, the throttle's
// engine speed, each wheel's turn (bike_wheel_turn.cpp), the engine speed from the driven
// wheel, the torque efficiency, torque and steering, and the engine sound. The smoothing
// factors here are per step on purpose (they are the tuning), not scaled by dt.
#include <cmath>

#include "engine/core/world.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"

namespace game {

namespace {
// Engine speed the throttle asks for at full throttle, and the cap's fall-back.
constexpr float kMaxWantedRPM = 5500;
constexpr float kOverRevRPM = 5200;
}  // namespace

void AIBikeControl::fixedUpdate() {
  if (!ready_) return;
  engine::Rigidbody* rb = myRigidbody.get();
  if (!rb) return;
  const float dt = world().time().deltaTime;

  speed = racing::kSpeedUnitsPerMetre * rb->velocity.length();
  if (crash) {
    rb->constraints = engine::RigidbodyConstraints::None;
    rb->centerOfMass = {};
  } else {
    rb->constraints = engine::RigidbodyConstraints::FreezeLocalRotationZ;
    rb->centerOfMass = bikeSetting.shiftCentre;
  }

  if (!activeControl) {
    accel = 0;
    steer = 0;
    shift = false;
    brake = false;
  } else if (controlMode == ControlModeAI::simple) {
    accel += dt;
  }

  brakeLightsStep();
  automaticGearbox();

  if (speed < 1) Backward = true;
  const float reverseRatio = bikeSetting.gears.empty() ? 0 : bikeSetting.gears[0];
  if (currentGear != 0) Backward = false;
  else if (Backward && speed < reverseRatio * -10) accel = -accel;

  wantedRPM = 0.9f * wantedRPM + 0.1f * kMaxWantedRPM * accel;

  float sum = 0;
  int count = 0;
  wheelTurn(0, dt, sum, count);
  wheelTurn(1, dt, sum, count);

  const float avg = count > 1 ? sum / static_cast<float>(count) : sum;
  motorRPM = 0.95f * motorRPM + 0.05f * std::fabs(avg * gearRatio());
  if (motorRPM > kMaxWantedRPM) motorRPM = kOverRevRPM;

  float efficiency = 0;
  if (!efficiencyTable.empty()) {
    float q = motorRPM / efficiencyTableStep;
    int k = 0;
    if (std::isfinite(q)) {
      k = static_cast<int>(std::fmin(q, static_cast<float>(efficiencyTable.size() - 1)));
      if (k < 0) k = 0;
    }
    efficiency = efficiencyTable[static_cast<size_t>(k)];
  }
  torqueAndSteer(efficiency);
  engineSound();
}

void AIBikeControl::torqueAndSteer(float e) {
  const BikeSetting& s = bikeSetting;
  for (WheelComponent& w : wheels) {
    engine::WheelCollider* wc = w.collider.get();
    if (!wc) continue;
    if (w.drive) {
      if (std::fabs(wc->rpm()) > std::fabs(wantedRPM)) {
        wc->motorTorque = 0;
      } else if (brake || accel == 0 || NeutralGear) {
        wc->motorTorque = 0;
      } else if ((speed < s.LimitForwardSpeed && currentGear > 0) ||
                 (speed < s.LimitBackwardSpeed && currentGear == 0)) {
        wc->motorTorque = gearRatio() * curTorque * e + 0.9f * wc->motorTorque;
      } else {
        wc->motorTorque = 0;
        wc->brakeTorque = 2000;
      }
    }
    float limit = speed / s.maxSteerAngle;
    limit = limit < 1 ? 1 : (limit > s.maxSteerAngle ? s.maxSteerAngle : limit);
    if (!(limit > 0)) limit = 1;
    wc->steerAngle = steer * w.maxSteer / limit;
  }
}

void AIBikeControl::onCollisionEnter(const engine::Collision&) {
  if (engine::media::AudioSource* thud = bikeSounds.lowCrash.get()) thud->play();
}

}  // namespace game
