#pragma once
// The workshop walker: moves the player through its character controller with the
// on-screen joystick plus the keyboard axes, at the saved run-skill speed, holds the arms
// in the carrying pose while the carry stack has goods, and drives the walk animations.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/media/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/player/magnet.h"

namespace game {

class ThirdPersonController : public engine::Behaviour<ThirdPersonController> {
 public:
  // Input below or at this size on both axes counts as standing still.
  static constexpr float kIdleInput = 0.1f;
  // Above this speed the run animation plays instead of the walk.
  static constexpr float kRunSpeed = 5.0f;

  // Walking speed, units per second; overwritten every frame from the saved run skill.
  float movementSpeed = 12;
  // Vertical acceleration, units per second squared.
  float gravity = -9.81f;
  // The on-screen joystick.
  engine::Ref<engine::ui::Joystick> joystick;
  // Has the bool parameters "Run", "Walk" and "Idle".
  engine::Ref<engine::media::Animator> animator;
  // The right arm.
  engine::ObjectRef TanganKanan;
  // The left arm.
  engine::ObjectRef TanganKiri;
  // The arms' reference rotation when empty-handed.
  engine::ObjectRef PosisiKeduaTangan;
  // The arms' reference rotation when carrying goods.
  engine::ObjectRef PosisiKeduaTanganBawaBarang;
  // The player's carry stack.
  engine::Ref<Magnet> MagnetPlayer;
  // Slow-walk mode: the skill speed is ignored and the walk animation plays.
  bool PerlambatGerak = false;

  // Looks up the player's character controller.
  void start() override;
  // Speed, arms, movement and animation.
  void update() override;

  // Switches slow-walk mode on (bound to an on-screen control).
  void TahanGerak();
  // Switches slow-walk mode off.
  void LepasTahanGerak();

  // The falling velocity's vertical component (for tests and tools).
  float fallingSpeed() const { return playerVelocity_.y; }
  // Ends a fall: the player was put back on the floor and starts again from rest.
  void stopFalling() { playerVelocity_ = {}; }

 private:
  // The saved run-skill level as a speed; 4 while it was never written, and 4 (said once)
  // when a damaged save holds no usable speed (negative or not a number).
  float runSkillSpeed();
  void poseArms();
  void setAnimation(bool run, bool walk, bool idle, bool setIdle);

  engine::Ref<engine::CharacterController> characterController_;
  engine::Vec3 playerVelocity_{};
  bool saidBadSpeed_ = false;
};

}  // namespace game
