/*
 * Tracks which good holds a slot by pairing a reference with a separate flag, so that a reference
 * gone empty while the flag is set means the good was removed. The physics step clears that case,
 * while trigger events claim a free slot and release it.
 */
#include "game/shopfloor/item_posisi.h"

#include "engine/physics/collider.h"
#include "engine/scene/fields.h"

namespace game {

void ItemPosisi::Occupy(engine::GameObject& good) {
  adaItemTerisi = true;
  occupant_ = engine::ObjectRef(good);
  hasOccupant_ = true;
}

void ItemPosisi::Free() {
  adaItemTerisi = false;
  occupant_ = engine::ObjectRef();
  hasOccupant_ = false;
}

bool ItemPosisi::IsOccupiedBy(const engine::GameObject& good) const {
  return hasOccupant_ && occupant_.get() == &good;
}

void ItemPosisi::fixedUpdate() {
  if (hasOccupant_ && !occupant_) Free();
}

void ItemPosisi::onTriggerStay(engine::Collider& other) {
  if (!other.gameObject().compareTag("Item")) return;
  // Only an unclaimed slot takes the good, so one flying across cannot replace the occupant.
  if (!hasOccupant_) Occupy(other.gameObject());
  adaItemTerisi = true;
}

void ItemPosisi::onTriggerExit(engine::Collider& other) {
  engine::GameObject& leaving = other.gameObject();
  if (hasOccupant_) {
    if (IsOccupiedBy(leaving)) Free();
    return;
  }
  if (leaving.compareTag("Untagged")) adaItemTerisi = false;
}

}  // namespace game

RODADUA_COMPONENT(game::ItemPosisi, "ItemPosisi") { f.field("adaItemTerisi", c.adaItemTerisi); }
