#include "game/service/paddock.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"

namespace game {

void Paddock::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("Motor")) isMotorInside = true;
}

void Paddock::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("Motor")) isMotorInside = false;
}

}  // namespace game

RODADUA_COMPONENT(game::Paddock, "Paddock") { f.field("isMotorInside", c.isMotorInside); }
