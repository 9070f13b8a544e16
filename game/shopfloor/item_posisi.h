#pragma once
// The occupancy flag of one table slot, kept up to date by the table, the shoppers and the
// slot's own trigger volume. The slot remembers which good stands on it: goods fly across
// their neighbours' volumes on the way into their own, so only the occupant leaving (or
// being removed) frees the slot.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace game {

// One slot of a shop table.
class ItemPosisi : public engine::Behaviour<ItemPosisi> {
 public:
  // The slot holds a good.
  bool adaItemTerisi = false;

  // Marks the slot occupied by `good`; from now on only that good frees it.
  void Occupy(engine::GameObject& good);
  // Frees the slot and forgets its good (a shopper took it).
  void Free();
  // True when `good` is the good this slot was given.
  bool IsOccupiedBy(const engine::GameObject& good) const;
  // The slot was given a good that is still in the scene.
  bool hasLiveOccupant() const { return static_cast<bool>(occupant_); }

  // A removed good sends no exit event: the slot it stood on is freed here.
  void fixedUpdate() override;
  // A collider tagged "Item" inside the volume marks the slot occupied.
  void onTriggerStay(engine::Collider& other) override;
  // The slot's own good leaving frees it. A slot flagged without a known good (set by hand
  // in the scene) is freed by any good tagged "Untagged" leaving, as goods on tables are.
  void onTriggerExit(engine::Collider& other) override;

 private:
  engine::ObjectRef occupant_;
  // A good was given to the slot (the reference alone cannot tell "none" from "removed").
  bool hasOccupant_ = false;
};

}  // namespace game
