/*
 * Tracks which bike holds a service stand by pairing a reference to it with a flag that outlives
 * it. Reserving sets both and releasing clears both, while the update notices a flag left without
 * its bike and frees the stand. Trigger events change only the parked mark, and only for the
 * holder.
 */
#include "game/service/paddock.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"

namespace game {

bool Paddock::reserve(engine::GameObject& bike) {
  // The holder may reserve again; only a different bike still in the scene is refused.
  if (engine::GameObject* held = occupant_.get(); held && held != &bike) return false;
  occupant_ = bike;
  held_ = true;
  return true;
}

void Paddock::release(const engine::GameObject& bike) {
  if (occupant_.get() != &bike) return;
  occupant_ = nullptr;
  held_ = false;
  isMotorInside = false;
}

void Paddock::update() {
  if (!occupantGone()) return;
  held_ = false;
  isMotorInside = false;
}

bool Paddock::isOccupantsBike(engine::Collider& other) const {
  const engine::GameObject* bike = occupant_.get();
  if (!bike) return false;
  const engine::GameObject& touched = other.gameObject();
  if (!touched.compareTag("Motor")) return false;
  for (const engine::GameObject* o = &touched; o; o = o->parent())
    if (o == bike) return true;
  return false;
}

void Paddock::onTriggerEnter(engine::Collider& other) {
  if (isOccupantsBike(other)) isMotorInside = true;
}

void Paddock::onTriggerExit(engine::Collider& other) {
  if (isOccupantsBike(other)) isMotorInside = false;
}

}  // namespace game

RODADUA_COMPONENT(game::Paddock, "Paddock") { f.field("isMotorInside", c.isMotorInside); }
