#include "game/player/third_person_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/joystick.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/player/skill_controller.h"

namespace game {

void ThirdPersonController::start() {
  characterController_ = gameObject().getComponent<engine::CharacterController>();
  if (!characterController_)
    engine::log::error("ThirdPersonController: the player has no CharacterController component.");
}

void ThirdPersonController::update() {
  movementSpeed = runSkillSpeed();
  poseArms();

  const engine::Input& input = world().input();
  const engine::ui::Joystick* stick = joystick.get();
  const float h = (stick ? stick->horizontal() : 0.0f) + input.axis("Horizontal");
  const float v = (stick ? stick->vertical() : 0.0f) + input.axis("Vertical");
  const engine::Vec3 move = transform().right() * h + transform().forward() * v;
  const float dt = world().time().deltaTime;

  engine::CharacterController* controller = characterController_.get();
  // Standing on the floor ends a fall: the velocity starts again from one frame of gravity,
  // which keeps the controller pressed onto the ground without growing for ever.
  if (controller && controller->isGrounded() && playerVelocity_.y < 0) playerVelocity_.y = 0;
  playerVelocity_.y += gravity * dt;

  if (PerlambatGerak) {
    if (controller) controller->Move((move + playerVelocity_) * dt);
    setAnimation(false, true, false, false);
    return;
  }
  // The fall is scaled by the walking speed as well; the bound above keeps that harmless.
  if (controller) controller->Move((move + playerVelocity_) * movementSpeed * dt);
  if (std::fabs(h) <= kIdleInput && std::fabs(v) <= kIdleInput) {
    setAnimation(false, false, true, true);
  } else {
    const bool run = movementSpeed > kRunSpeed;
    setAnimation(run, !run, false, true);
  }
}

float ThirdPersonController::runSkillSpeed() {
  if (!engine::Prefs::hasKey(keys::LariSkill)) return keys::LariSkillFallback;
  // The skill panel writes the level as an int (read as the same float); a float written
  // by hand counts as well.
  const float f = engine::Prefs::getFloat(keys::LariSkill, keys::LariSkillFallback);
  constexpr float kTopSpeed = static_cast<float>(SkillController::kMaxRunLevel);
  if (std::isfinite(f) && f >= 0 && f <= kTopSpeed) return f;
  // A speed beyond the top level no purchase reaches (a save edited by hand) would carry the
  // player through the walls in a frame: walk at the top level.
  if (f > kTopSpeed) {
    if (!saidBadSpeed_)
      engine::log::warning("Saved setting \"LariSkill\" holds " + engine::text::fromFloat(f) +
                           ", beyond the top run level; walking at " + engine::text::fromFloat(kTopSpeed));
    saidBadSpeed_ = true;
    return kTopSpeed;
  }
  // A negative speed turns the walk inside out (the player flies off); walk as a new save.
  if (!saidBadSpeed_)
    engine::log::warning("Saved setting \"LariSkill\" holds " + engine::text::fromFloat(f) +
                         ", not a walking speed; walking at " +
                         engine::text::fromFloat(keys::LariSkillFallback));
  saidBadSpeed_ = true;
  return keys::LariSkillFallback;
}

void ThirdPersonController::poseArms() {
  const Magnet* magnet = MagnetPlayer.get();
  const bool carrying = magnet && !magnet->itemsInStack.empty();
  const engine::GameObject* pose = carrying ? PosisiKeduaTanganBawaBarang.get() : PosisiKeduaTangan.get();
  if (!pose) return;
  const engine::Quat q = pose->transform().rotation();
  if (engine::GameObject* left = TanganKiri.get()) left->transform().setRotation(q);
  if (engine::GameObject* right = TanganKanan.get()) right->transform().setRotation(q);
}

void ThirdPersonController::setAnimation(bool run, bool walk, bool idle, bool setIdle) {
  engine::media::Animator* a = animator.get();
  if (!a) return;
  a->setBool("Run", run);
  a->setBool("Walk", walk);
  if (setIdle) a->setBool("Idle", idle);
}

void ThirdPersonController::TahanGerak() { PerlambatGerak = true; }

void ThirdPersonController::LepasTahanGerak() { PerlambatGerak = false; }

}  // namespace game

RODADUA_COMPONENT(game::ThirdPersonController, "ThirdPersonController") {
  f.field("movementSpeed", c.movementSpeed);
  f.field("gravity", c.gravity);
  f.field("joystick", c.joystick);
  f.field("animator", c.animator);
  f.field("TanganKanan", c.TanganKanan);
  f.field("TanganKiri", c.TanganKiri);
  f.field("PosisiKeduaTangan", c.PosisiKeduaTangan);
  f.field("PosisiKeduaTanganBawaBarang", c.PosisiKeduaTanganBawaBarang);
  f.field("MagnetPlayer", c.MagnetPlayer);
  f.field("PerlambatGerak", c.PerlambatGerak);
  f.operation("TahanGerak", &game::ThirdPersonController::TahanGerak);
  f.operation("LepasTahanGerak", &game::ThirdPersonController::LepasTahanGerak);
}
