/*
 * Lets each kind of part announce itself at start by storing a reference to itself in its class's
 * static instance, so with several of one kind the last to start replaces the earlier ones.
 */
#include "game/shopfloor/item.h"

#include "engine/scene/fields.h"

namespace game {

engine::Ref<Item> Item::instance;
engine::Ref<ItemKnalpot> ItemKnalpot::instance;
engine::Ref<itemOli> itemOli::instance;

void Item::start() { instance = this; }
void ItemKnalpot::start() { instance = this; }
void itemOli::start() { instance = this; }

}  // namespace game

RODADUA_COMPONENT(game::Item, "Item") {
  f.field("ID_BAN", c.ID_BAN);
  f.field("isPlacedOnTable", c.isPlacedOnTable);
}

RODADUA_COMPONENT(game::ItemKnalpot, "ItemKnalpot") {
  f.field("ID_KNALPOT", c.ID_KNALPOT);
  f.field("isPlacedOnTable", c.isPlacedOnTable);
}

RODADUA_COMPONENT(game::itemOli, "itemOli") {
  f.field("ID_OLI", c.ID_OLI);
  f.field("isPlacedOnTable", c.isPlacedOnTable);
}
