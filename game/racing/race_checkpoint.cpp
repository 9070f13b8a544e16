/*
 * Moves a checkpoint chain along on contact: update() keeps the box a trigger, as onTriggerEnter()
 * needs, and bodies with other tags are ignored.
 */
#include "game/racing/race_checkpoint.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/scene/fields.h"

namespace game {

void WaypointController::update() {
  if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->isTrigger = true;
}

void WaypointController::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& racer = other.gameObject();
  if (!racer.compareTag("Player") && !racer.compareTag("BOT")) return;
  engine::log::info("BOT!");
  if (engine::GameObject* next = NextCheckPoint.get()) next->setActive(true);
  // Runs even when no next checkpoint is set, so the last one simply disappears.
  gameObject().setActive(false);
}

}  // namespace game

RODADUA_COMPONENT(game::WaypointController, "WaypointController") {
  f.field("NextCheckPoint", c.NextCheckPoint);
}
