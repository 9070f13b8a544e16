#pragma once
// `playermovement`: a plain joystick walker at a fixed speed, with unscaled gravity. No
// keyboard axes, no skill, no animation.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"

namespace game {

class playermovement : public engine::Behaviour<playermovement> {
 public:
  // Walking speed, units per second.
  float speed = 12;
  // The character controller that is moved.
  engine::Ref<engine::CharacterController> karakter;
  // Gravity, units per second squared.
  float gr = -9.81f;
  // The on-screen joystick.
  engine::Ref<engine::ui::Joystick> joystik;

  // Walks with the joystick, then falls.
  void update() override;

  // The falling velocity's vertical component (for tests and tools).
  float fallingSpeed() const { return velocity_.y; }
  // Ends a fall: the player was put back on the floor and starts again from rest.
  void stopFalling() { velocity_ = {}; }

 private:
  engine::Vec3 velocity_{};
  // The last fall move ended on the ground.
  bool landed_ = false;
};

}  // namespace game
