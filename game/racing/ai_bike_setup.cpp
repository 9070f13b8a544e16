// Set-up: the two physics wheels are built as children of the motorbike at its visual
// wheels, on its centre line, with the wheel setting and the tyre curves. A motorbike
// missing a required reference says so once and stays inactive rather than failing every
// frame and step.
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"
#include "game/racing/ai_bike_control.h"

namespace game {

// Checks what awake() then uses without testing, so a reference newly relied on there needs its
// own line here. The log names just the first missing part: a motorbike lacking both handlebar and
// back wheel reports the handlebar.
bool AIBikeControl::checkReferences() {
  std::string missing;
  auto need = [&](bool present, const char* what) {
    if (!present && missing.empty()) missing = what;
  };
  const ConnectWheel& cw = bikeWheels.wheels;
  need(bikeSetting.bikeSteer.alive(), "its handlebar (bikeSetting.bikeSteer)");
  need(cw.wheelFront.alive(), "its front wheel (bikeWheels.wheels.wheelFront)");
  need(cw.wheelBack.alive(), "its back wheel (bikeWheels.wheels.wheelBack)");
  need(cw.AxleFront.alive(), "its front axle (bikeWheels.wheels.AxleFront)");
  need(cw.AxleBack.alive(), "its back axle (bikeWheels.wheels.AxleBack)");
  need(gameObject().getComponent<engine::Rigidbody>() != nullptr, "a rigid body");
  // The wheels are dereferenced to find their colliders, so this waits until every reference above
  // is known to be alive.
  if (missing.empty()) {
    need(cw.wheelFront->getComponent<engine::Collider>() != nullptr, "a collider on its front wheel");
    need(cw.wheelBack->getComponent<engine::Collider>() != nullptr, "a collider on its back wheel");
  }
  if (missing.empty()) return true;
  engine::log::error("AIBikeControl: the motorbike \"" + gameObject().path() + "\" has no " + missing +
                     "; it stays inactive.");
  return false;
}

// Builds the physics side of one wheel on a new child object, so the visual wheel and its axle
// stay separate from the collider. It expects checkReferences() to have passed, because the caller
// dereferences the wheel and the axle to call it.
WheelComponent AIBikeControl::SetWheelComponent(engine::GameObject& wheel, engine::GameObject& axle,
                                                bool drive, float maxSteer) {
  engine::GameObject& holder = world().createObject(wheel.name + "WheelCollider", &gameObject());
  holder.transform().setPosition(wheel.transform().position());
  // The holder takes the motorbike's rotation, not the visual wheel's, so the collider's axes line
  // up with the frame however the wheel model is turned.
  holder.transform().setRotation(transform().rotation());
  WheelComponent w;
  w.wheel = &wheel;
  w.axle = &axle;
  w.drive = drive;
  w.maxSteer = maxSteer;
  w.collider = &holder.addComponent<engine::WheelCollider>();
  // The axle's place in its parent before any suspension movement, so it has to be read during
  // set-up.
  w.startPos = axle.transform().localPosition();
  return w;
}

void AIBikeControl::awake() {
  // The driver's part of the set-up comes first.
  driverSetUp();

  // This is a setting of the whole world, not of one motorbike, and it is made even when the
  // reference check below fails.
  world().time().targetFrameRate = 300;
  // An automatic gearbox starts out of neutral; a manual one keeps the NeutralGear value it was
  // given.
  if (bikeSetting.automaticGear) NeutralGear = false;
  // Nothing below may run on a failed check: the handlebar, wheels and axles are dereferenced
  // without further tests.
  ready_ = checkReferences();
  if (!ready_) return;
  myRigidbody = gameObject().getComponent<engine::Rigidbody>();
  // The handlebar's rotation as placed, taken before any frame can turn it.
  SteerRotation = bikeSetting.bikeSteer->transform().localRotation();
  ConnectWheel& cw = bikeWheels.wheels;
  // Slot 0 is the front wheel, which steers and is not driven; slot 1 is the back wheel, which is
  // driven and has a steering limit of 0. visualColliders_ below uses the same order, so one index
  // means the same wheel in both arrays.
  wheels[0] = SetWheelComponent(*cw.wheelFront, *cw.AxleFront, false, bikeSetting.maxSteerAngle);
  wheels[1] = SetWheelComponent(*cw.wheelBack, *cw.AxleBack, true, 0);
  visualColliders_ = {cw.wheelFront->getComponent<engine::Collider>(), cw.wheelBack->getComponent<engine::Collider>()};
  const WheelSetting& ws = bikeWheels.setting;
  for (WheelComponent& w : wheels) {
    engine::WheelCollider& wc = *w.collider;
    engine::Transform& t = wc.transform();
    engine::Vec3 p = t.localPosition();
    // Only the sideways offset is dropped: a holder at (0.03, 0.4, 0.7) moves to (0, 0.4, 0.7).
    // Off the centre line, the ground's push on the wheel would have an arm to tip the motorbike
    // sideways.
    t.setLocalPosition({0, p.y, p.z});
    wc.suspensionDistance = ws.Distance;
    wc.suspensionSpring.spring = bikeSetting.springs;
    wc.suspensionSpring.damper = bikeSetting.dampers;
    wc.radius = ws.Radius;
    wc.mass = ws.Weight;
    // Past its peak the tyre's grip falls to a lower steady value: forward it peaks at slip 0.4
    // and settles at 0.5 from slip 0.8, sideways it peaks at 0.2 and settles at 0.75 from 0.5. The
    // peak values themselves keep their defaults, and the stiffness from the bike setting scales
    // both curves.
    wc.forwardFriction.asymptoteValue = 0.5f;
    wc.forwardFriction.extremumSlip = 0.4f;
    wc.forwardFriction.asymptoteSlip = 0.8f;
    wc.forwardFriction.stiffness = bikeSetting.stiffness;
    wc.sidewaysFriction.asymptoteValue = 0.75f;
    wc.sidewaysFriction.extremumSlip = 0.2f;
    wc.sidewaysFriction.asymptoteSlip = 0.5f;
    wc.sidewaysFriction.stiffness = bikeSetting.stiffness;
  }
}

// The range is tested on the signed index, before the cast, since -1 as a size_t would become a
// huge number. With five gears, indices 0 to 4 give a ratio and 5 gives 0; an empty list gives 0
// for every index.
float AIBikeControl::gearRatio() const {
  if (currentGear < 0 || currentGear >= static_cast<int>(bikeSetting.gears.size())) return 0;
  return bikeSetting.gears[static_cast<size_t>(currentGear)];
}

}  // namespace game

// targetWaypoint is left out because it is derived: UpdateTargetWaypoint() reads it again from
// targetWaypointIndex.
RODADUA_COMPONENT(game::AIBikeControl, "AIBikeControl") {
  f.field("waypoints", c.waypoints);
  f.field("targetWaypointIndex", c.targetWaypointIndex);
  f.field("lastWaypointIndex", c.lastWaypointIndex);
  f.field("BotKebut", c.BotKebut);
  f.field("jarak", c.jarak);
  f.field("kecepatanBelok", c.kecepatanBelok);
  f.field("controlMode", c.controlMode, {"unset", "simple", "AIMode"});
  f.field("activeControl", c.activeControl);
  f.field("gameManagerInGame", c.gameManagerInGame);
  f.field("bikeWheels", c.bikeWheels);
  f.field("bikeLights", c.bikeLights);
  f.field("bikeSounds", c.bikeSounds);
  f.field("bikeParticles", c.bikeParticles);
  f.field("bikeSetting", c.bikeSetting);
  f.field("grounded", c.grounded);
  f.field("crash", c.crash);
  f.field("steer", c.steer);
  f.field("brake", c.brake);
  f.field("Backward", c.Backward);
  f.field("steer2", c.steer2);
  f.field("accel", c.accel);
  f.field("curTorque", c.curTorque);
  f.field("powerShift", c.powerShift);
  f.field("shift", c.shift);
  f.field("speed", c.speed);
  f.field("currentGear", c.currentGear);
  f.field("NeutralGear", c.NeutralGear);
  f.field("motorRPM", c.motorRPM);
  f.operation("ShiftUp", &game::AIBikeControl::ShiftUp);
  f.operation("ShiftDown", &game::AIBikeControl::ShiftDown);
  f.operation("GetInput", &game::AIBikeControl::GetInput);
  f.operation("BelokKiri", &game::AIBikeControl::BelokKiri);
  f.operation("BelokKanan", &game::AIBikeControl::BelokKanan);
  f.operation("Lurusin", &game::AIBikeControl::Lurusin);
  f.operation("BelokKananTajam", &game::AIBikeControl::BelokKananTajam);
  f.operation("Maju", &game::AIBikeControl::Maju);
  f.operation("UpdateTargetWaypoint", &game::AIBikeControl::UpdateTargetWaypoint);
  f.operation("CheckDistanceToWaypoint", &game::AIBikeControl::CheckDistanceToWaypoint);
}
