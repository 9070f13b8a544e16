#pragma once
// The occupancy flag of one table slot, kept up to date by the table, the shoppers and the
// slot's own trigger volume.
#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

// One slot of a shop table.
class ItemPosisi : public engine::Behaviour<ItemPosisi> {
 public:
  // The slot holds a good.
  bool adaItemTerisi = false;

  // A collider tagged "Item" inside the volume marks the slot occupied.
  void onTriggerStay(engine::Collider& other) override;
  // A good tagged "Untagged" (one lying on a table) leaving the volume frees the slot.
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
