#pragma once
// A shop table: a display stand with fixed slots that accepts goods of one kind, flies each
// accepted good into a free slot and lists the goods that have landed, which shoppers take.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class Table final : public engine::Behaviour<Table> {
 public:
  // Seconds a good flies into its slot.
  static constexpr float kFlightSeconds = 1.0f;

  // The slots in fill order; each carries an ItemPosisi and a trigger volume.
  std::vector<engine::ObjectRef> posisiItem;
  // Goods that have landed, in landing order (added when their flight ends).
  std::vector<engine::ObjectRef> storedItems;
  // The tag of the goods this table accepts.
  std::string requiredItemTag;
  // Where shoppers stand to take goods: a point on the floor beside the table's open side.
  // Without one they walk to the table's own position.
  engine::ObjectRef titikPelanggan;

  // Takes the slot count.
  void start() override;

  // Slots of `currentTable` not marked occupied; looks only at its argument.
  int GetAvailablePositionCount(const Table& currentTable) const;
  // Places as many of `items` as fit, in slot order, skipping goods of another tag.
  void PlaceItemsOnTable(const std::vector<engine::ObjectRef>& items);
  // Empties `storedItems`.
  void ClearStoredItems();
  // Takes the good that landed first off the table for a shopper: removes it from
  // `storedItems` and frees the occupied slot nearest to it. Null when nothing is stored.
  engine::GameObject* TakeFirstStoredItem();
  // Number of slots, as taken at start.
  int maxStoredItems() const { return maxStoredItems_; }
  // Where a shopper walks to take goods from this table.
  engine::Vec3 ApproachPoint() const;
  // The point of the table's body (its box collider) nearest to `from`: reach is measured
  // to the table's edge, so a shopper standing anywhere beside it is there, whichever way
  // it faces. A table without a box is a point at its position.
  engine::Vec3 ClosestPointTo(engine::Vec3 from) const;

 private:
  // Flies one good into one slot over a second and marks the slot occupied at once.
  void PlaceItemAtIndex(engine::GameObject& item, engine::GameObject& position);
  // True when `item` lies less than 0.5 units from an occupied slot.
  bool IsItemInTriggerStay(const engine::GameObject& item) const;

  int maxStoredItems_ = 0;
};

}  // namespace game
