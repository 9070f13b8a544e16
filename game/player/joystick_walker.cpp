#include "game/player/joystick_walker.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/fields.h"
#include "engine/ui/joystick.h"

namespace game {

void playermovement::update() {
  engine::CharacterController* controller = karakter.get();
  if (!controller) return;
  const engine::ui::Joystick* stick = joystik.get();
  const float h = stick ? stick->horizontal() : 0.0f;
  const float v = stick ? stick->vertical() : 0.0f;
  const float dt = world().time().deltaTime;
  const engine::Vec3 move = transform().right() * h + transform().forward() * v;
  controller->Move(move * speed * dt);
  // Same bound as the workshop walker: a landed fall starts again from one frame of
  // gravity. The walking move above says nothing about the floor, so the fall's own move
  // of the frame before tells.
  if (landed_ && velocity_.y < 0) velocity_.y = 0;
  velocity_.y += gr * dt;
  controller->Move(velocity_ * dt);
  landed_ = controller->isGrounded();
}

}  // namespace game

RODADUA_COMPONENT(game::playermovement, "playermovement") {
  f.field("speed", c.speed);
  f.field("karakter", c.karakter);
  f.field("gr", c.gr);
  f.field("joystik", c.joystik);
}
