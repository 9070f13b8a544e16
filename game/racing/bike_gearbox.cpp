// The gearbox. A manual box runs reverse (0, not neutral) <-> neutral (0) <-> 1 <-> ... <-> 5;
// an automatic one 0 <-> 1 <-> ... <-> 5 with no neutral. Shifts are locked on the scene
// clock: 1 s after an up-shift, 0.1 s after a down-shift.
#include "engine/core/world.h"
#include "game/racing/ai_bike_control.h"

namespace game {

void AIBikeControl::ShiftUp() {
  const float t = static_cast<float>(world().time().timeSinceLevelLoad);
  if (t < shiftDelay || currentGear >= static_cast<int>(bikeSetting.gears.size()) - 1) return;
  playGearChange();
  if (bikeSetting.automaticGear || currentGear != 0) {
    ++currentGear;
  } else if (NeutralGear) {
    currentGear = 1;
    NeutralGear = false;
  } else {
    NeutralGear = true;
  }
  shiftDelay = t + 1;
  shiftTime = 1;
}

void AIBikeControl::ShiftDown() {
  const float t = static_cast<float>(world().time().timeSinceLevelLoad);
  if (t < shiftDelay || (currentGear <= 0 && !NeutralGear)) return;
  playGearChange();
  if (bikeSetting.automaticGear) {
    --currentGear;
  } else if (currentGear == 0) {
    NeutralGear = false;  // from neutral into reverse
  } else if (currentGear != 1) {
    --currentGear;
  } else if (!NeutralGear) {
    currentGear = 0;
    NeutralGear = true;
  }
  shiftTime = 2;
  shiftDelay = t + 0.1f;
}

void AIBikeControl::automaticGearbox() {
  if (!bikeSetting.automaticGear) return;
  if (currentGear == 0 && accel > 0) {
    if (speed < 5) ShiftUp();
  } else if (currentGear == 1 && accel < 0) {
    if (speed < 1) ShiftDown();
  } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
    ShiftUp();
  } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
    ShiftDown();
  }
}

}  // namespace game
