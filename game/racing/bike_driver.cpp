// The driver's requests and handlebar operations. The waypoint driving decision itself
// belongs to the race and is not here: a motorbike without it keeps whatever requests its
// controller (the player's input) writes.
#include "engine/core/world.h"
#include "game/racing/ai_bike_control.h"

namespace game {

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
  if (targetWaypointIndex >= 0 && targetWaypointIndex < static_cast<int>(waypoints.size()))
    targetWaypoint = waypoints[static_cast<size_t>(targetWaypointIndex)];
}

void AIBikeControl::CheckDistanceToWaypoint(float currentDistance) {
  if (currentDistance <= minDistance) {
    ++targetWaypointIndex;
    UpdateTargetWaypoint();
  }
}

}  // namespace game
