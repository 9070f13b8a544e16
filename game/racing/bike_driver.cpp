// The driver: the waypoint driving decision (Maju), the start signal it waits for, the
// target loop, and the handlebar operations that on-screen controls or designer events may
// call. The decision writes only the requests (accel, steer, brake, shift) and turns the
// body toward the target; the vehicle turns the requests into wheel physics.
#include <cmath>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/race_manager.h"

namespace game {

namespace {
// Distance bands of the decision: inside kNear the target moves on and the throttle
// halves for that frame; from kOpenRoad on the driver steers, brakes or boosts.
constexpr float kNear = 15;
constexpr float kOpenRoad = 40;
// How far the target may lie to the side (dot with the right axis) and still count as
// straight ahead.
constexpr float kStraightAhead = 0.3f;
// The body turns this fraction of the way toward the target per second of frame time.
constexpr float kTurnRate = 5;

enum SignalWarning { kNoWarning = 0, kNoManager = 1, kManagerNotStarted = 2 };
}  // namespace

void AIBikeControl::driverSetUp() {
  lastWaypointIndex = static_cast<int>(waypoints.size()) - 1;
  targetWaypoint.reset();
  if (targetWaypointIndex >= 0 && targetWaypointIndex <= lastWaypointIndex) {
    UpdateTargetWaypoint();
  } else if (BotKebut) {
    // A motorbike without the racing driver (the player's) never needs a target.
    if (waypoints.empty()) loseTarget("has no waypoints");
    else
      loseTarget("starts at waypoint " + std::to_string(targetWaypointIndex) + ", outside its " +
                 std::to_string(waypoints.size()) + " waypoints");
  }
  engine::log::info("Track1");
}

void AIBikeControl::driverFrame() {
  Maju();
  accel = engine::clamp(accel, -1, 1);
  if (activeControl && !bikeSetting.automaticGear) {
    if (world().input().keyDown("page up")) ShiftUp();
    if (world().input().keyDown("page down")) ShiftDown();
  }
}

void AIBikeControl::loseTarget(const std::string& why) {
  targetWaypoint.reset();
  engine::log::error("AIBikeControl: the motorbike \"" + gameObject().path() + "\" " + why +
                     "; it has no target.");
}

bool AIBikeControl::raceStarted() {
  if (managerFrom_.get() != gameManagerInGame.get() || !manager_) {
    managerFrom_ = gameManagerInGame;
    engine::GameObject* o = gameManagerInGame.get();
    manager_ = engine::Ref<engine::Component>(o ? o->getComponent<GameManagerRace>() : nullptr);
  }
  int warning = kNoWarning;
  bool started = false;
  if (auto* m = static_cast<GameManagerRace*>(manager_.get())) {
    if (GameManagerRace* live = m->instance.get()) started = live->hitungSelesai;
    else warning = kManagerNotStarted;
  } else {
    warning = kNoManager;
  }
  if (warning != kNoWarning && warning != signalWarning_) {
    const std::string who = "AIBikeControl: the motorbike \"" + gameObject().path() + "\" ";
    engine::log::warning(warning == kNoManager
                             ? who + "has no race manager (gameManagerInGame); it waits as if the race had not started."
                             : who + "has a race manager that has not started; it waits as if the race had not started.");
  }
  signalWarning_ = warning;
  return started;
}

void AIBikeControl::Maju() {
  if (!BotKebut) return;
  engine::GameObject* target = targetWaypoint.get();
  // Without a target (none set up, or the list changed under it) the motorbike holds
  // still as before the start.
  if (!raceStarted() || !target) {
    accel = 0;
    brake = false;
    shift = false;
    return;
  }
  const float dt = world().time().deltaTime;
  engine::Transform& t = transform();
  const engine::Vec3 p = t.position();
  const engine::Vec3 toTarget = target->transform().position() - p;
  const float distance = toTarget.length();
  const engine::Vec3 dir = distance > 0.00001f ? toTarget / distance : engine::Vec3{};
  const engine::Vec3 right = t.right();

  _direction = dir;
  // A zero direction looks along the engine's fallback (no turn away from identity).
  _lookRotation = engine::Quat::lookRotation(dir, engine::Vec3::up());
  t.setRotation(engine::Quat::slerp(t.rotation(), _lookRotation, engine::clamp(dt * kTurnRate, 0, 1)));

  jarak = distance;
  CheckDistanceToWaypoint(jarak);
  if (jarak < kNear) {
    ++targetWaypointIndex;
    UpdateTargetWaypoint();
    accel = 0.5f;
  } else if (jarak < kOpenRoad) {
    accel = 1;
  } else {
    brake = false;
    const float side = engine::dot(dir, right);
    if (std::fabs(side) < kStraightAhead) shift = true;
    else brake = true;
    if (side < 0) BelokKiri();
    else BelokKanan();
    accel = 1;
  }
}

void AIBikeControl::GetInput(float h, float v) {
  steer = h;
  accel = v;
}

void AIBikeControl::BelokKiri() {
  if (steer > -1) steer -= kecepatanBelok * world().time().deltaTime;
  else steer = -1;
}

void AIBikeControl::BelokKanan() {
  if (steer < 1) steer += kecepatanBelok * world().time().deltaTime;
  else steer = 1;
}

void AIBikeControl::Lurusin() {
  const float d = kecepatanBelok * world().time().deltaTime;
  if (steer > 0.2f || steer < -0.2f) steer += steer >= 0 ? -d : d;
  else steer = 0;
}

void AIBikeControl::BelokKananTajam() {
  if (steer < 4) steer += kecepatanBelok * world().time().deltaTime;
  else steer = 4;
}

void AIBikeControl::UpdateTargetWaypoint() {
  if (targetWaypointIndex > lastWaypointIndex) targetWaypointIndex = 0;
  const int count = static_cast<int>(waypoints.size());
  if (targetWaypointIndex < 0 || targetWaypointIndex >= count) {
    // Only a list changed after the set-up (or a negative index set by hand) gets here.
    loseTarget("has no waypoint " + std::to_string(targetWaypointIndex) + " among its " + std::to_string(count));
    return;
  }
  targetWaypoint = waypoints[static_cast<size_t>(targetWaypointIndex)];
  if (!targetWaypoint)
    loseTarget("has waypoint " + std::to_string(targetWaypointIndex) + " not set");
}

void AIBikeControl::CheckDistanceToWaypoint(float currentDistance) {
  if (currentDistance <= minDistance) {
    ++targetWaypointIndex;
    UpdateTargetWaypoint();
  }
}

}  // namespace game
