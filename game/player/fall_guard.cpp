#include "game/player/fall_guard.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/fields.h"
#include "game/player/joystick_walker.h"
#include "game/player/third_person_controller.h"

namespace game {

void FallGuard::awake() {
  spawnPosition_ = transform().position();
  spawnRotation_ = transform().rotation();
}

void FallGuard::update() {
  if (transform().position().y < lowestY) putBack();
}

void FallGuard::putBack() {
  engine::GameObject& self = gameObject();
  engine::log::warning("FallGuard: " + self.name + " fell below " + engine::text::fromFloat(lowestY) +
                       " and is put back at " + engine::text::fromVec3(spawnPosition_) + ".");
  // Moving the transform teleports the character controller and any rigid body with it.
  transform().setPosition(spawnPosition_);
  transform().setRotation(spawnRotation_);
  if (auto* body = self.getComponent<engine::Rigidbody>()) {
    body->velocity = {};
    body->angularVelocity = {};
  }
  // The walkers keep their own falling speed, which would otherwise carry on downward.
  if (auto* walker = self.getComponent<ThirdPersonController>()) walker->stopFalling();
  if (auto* walker = self.getComponent<playermovement>()) walker->stopFalling();
  ++putBacks_;
}

}  // namespace game

RODADUA_COMPONENT(game::FallGuard, "FallGuard") { f.field("lowestY", c.lowestY); }
