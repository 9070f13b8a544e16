#pragma once
// `BikeChaseCamera`: keeps its object (the camera) behind and above a motorbike, turning
// with the bike's heading and closing in smoothly; it never sinks below the ground under it
// and pulls in front of a wall or ramp that would stand between it and the bike.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class BikeChaseCamera : public engine::Behaviour<BikeChaseCamera> {
 public:
  // The motorbike followed.
  engine::ObjectRef target;
  // Behind the bike and above its origin.
  float distance = 5;
  float height = 2;
  // Where on the bike the camera looks, above its origin.
  float lookHeight = 0.9f;
  // Fractions per second with which position and heading close in.
  float followSpeed = 6;
  float turnSpeed = 3;
  // Least height above the ground under the camera.
  float groundClearance = 0.5f;

  // Puts the camera at its place at once (a new target, a respawn).
  void snap();
  void update() override;

 private:
  engine::Vec3 place(float yaw) const;
  void settle(engine::Vec3 wanted);
  bool placed_ = false;
  float yaw_ = 0;
};

}  // namespace game
