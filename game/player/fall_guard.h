#pragma once
// Keeps an object in the world: once it is below `lowestY` (it fell through a gap or off an
// edge of the floor) it is put back where it was when it came into the scene, at rest. It works for the
// character controller (the walker's fall ends there) and for rigid bodies (their velocity is
// cleared). Every put-back is logged once as a warning.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class FallGuard : public engine::Behaviour<FallGuard> {
 public:
  // Below this height (world units) the object has left the floor for good.
  float lowestY = -5;

  // Takes the object's pose as it comes into the scene as its spawn point (before the first
  // physics step can move it).
  void awake() override;
  // Puts a fallen object back.
  void update() override;

  // Where a fallen object goes.
  engine::Vec3 spawnPoint() const { return spawnPosition_; }
  // How many times the object was put back.
  int putBacks() const { return putBacks_; }

 private:
  void putBack();

  engine::Vec3 spawnPosition_{};
  engine::Quat spawnRotation_{};
  int putBacks_ = 0;
};

}  // namespace game
