#include "game/shopfloor/item_posisi.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"

namespace game {

void ItemPosisi::onTriggerStay(engine::Collider& other) {
  if (other.gameObject().compareTag("Item")) adaItemTerisi = true;
}

void ItemPosisi::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("Untagged")) adaItemTerisi = false;
}

}  // namespace game

RODADUA_COMPONENT(game::ItemPosisi, "ItemPosisi") { f.field("adaItemTerisi", c.adaItemTerisi); }
