#include "game/shopfloor/table.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "game/shopfloor/item_posisi.h"

namespace game {

namespace {
ItemPosisi* slotFlag(const engine::ObjectRef& slot) {
  engine::GameObject* o = slot.get();
  return o ? o->getComponent<ItemPosisi>() : nullptr;
}
}  // namespace

void Table::start() { maxStoredItems_ = static_cast<int>(posisiItem.size()); }

int Table::GetAvailablePositionCount(const Table& currentTable) const {
  int free = 0;
  for (const engine::ObjectRef& slot : currentTable.posisiItem) {
    // A slot without its flag reads as free, the way an unset flag would.
    ItemPosisi* flag = slotFlag(slot);
    if (!flag || !flag->adaItemTerisi) ++free;
  }
  return free;
}

void Table::PlaceItemsOnTable(const std::vector<engine::ObjectRef>& items) {
  engine::log::info("Trying to place items on the table.");
  size_t i = 0;
  for (const engine::ObjectRef& ref : items) {
    engine::GameObject* g = ref.get();
    if (!g || !g->compareTag(requiredItemTag)) {
      engine::log::info("Item tag does not match the required tag for this table. Item won't be placed.");
      continue;
    }
    engine::log::info("Placing item: " + g->name);
    while (i < posisiItem.size()) {
      ItemPosisi* flag = slotFlag(posisiItem[i]);
      if (posisiItem[i] && !(flag && flag->adaItemTerisi)) break;
      ++i;
    }
    if (i < posisiItem.size() && static_cast<int>(storedItems.size()) < maxStoredItems_) {
      PlaceItemAtIndex(*g, *posisiItem[i]);
      ++i;
    } else {
      engine::log::warning("Table is full. Cannot place item: " + g->name);
    }
  }
}

void Table::PlaceItemAtIndex(engine::GameObject& item, engine::GameObject& position) {
  engine::ObjectRef landed(item);
  engine::Ref<Table> self(this);
  // The stack's own flights on this good would pull it back once this one ends: the slot
  // decides where it lands.
  engine::tween::kill(item);
  engine::tween::moveTo(item, position.transform().position(), kFlightSeconds).onComplete([self, landed] {
    Table* table = self.get();
    // A good removed during its flight never lands.
    engine::GameObject* g = landed.get();
    if (!table || !g) return;
    table->storedItems.push_back(landed);
    engine::log::info("Item placed on table: " + g->name);
  });
  engine::tween::rotateTo(item, position.transform().eulerAngles(), kFlightSeconds);
  if (ItemPosisi* flag = position.getComponent<ItemPosisi>()) flag->Occupy(item);
}

void Table::ClearStoredItems() { storedItems.clear(); }

engine::GameObject* Table::TakeFirstStoredItem() {
  // Goods removed from the scene while lying here are dropped from the list first, so the
  // shopper always gets a live one.
  std::erase_if(storedItems, [](const engine::ObjectRef& r) { return !r; });
  if (storedItems.empty()) return nullptr;
  engine::GameObject* item = storedItems.front().get();
  storedItems.erase(storedItems.begin());
  for (const engine::ObjectRef& slot : posisiItem) {
    ItemPosisi* flag = slotFlag(slot);
    if (flag && flag->IsOccupiedBy(*item)) {
      flag->Free();
      return item;
    }
  }
  // A slot flagged by hand knows no good: the one the good stands on is the occupied slot
  // nearest to it among those. A slot holding another good is never freed for it.
  ItemPosisi* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::ObjectRef& slot : posisiItem) {
    ItemPosisi* flag = slotFlag(slot);
    if (!flag || !flag->adaItemTerisi || flag->hasLiveOccupant()) continue;
    float d = engine::distance(slot->transform().position(), item->transform().position());
    if (d < best) {
      best = d;
      nearest = flag;
    }
  }
  if (nearest) nearest->Free();
  return item;
}

engine::Vec3 Table::ApproachPoint() const {
  if (const engine::GameObject* point = titikPelanggan.get()) return point->transform().position();
  return transform().position();
}

engine::Vec3 Table::ClosestPointTo(engine::Vec3 from) const {
  const engine::BoxCollider* box = gameObject().getComponent<engine::BoxCollider>();
  if (!box) return transform().position();
  // In the box's own frame the nearest point is the clamp to its half extents.
  const engine::Vec3 half = box->size * 0.5f;
  const engine::Vec3 local = transform().inverseTransformPoint(from) - box->center;
  const engine::Vec3 clamped{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                             std::clamp(local.z, -half.z, half.z)};
  return transform().transformPoint(clamped + box->center);
}

bool Table::IsItemInTriggerStay(const engine::GameObject& item) const {
  for (const engine::ObjectRef& slot : posisiItem) {
    ItemPosisi* flag = slotFlag(slot);
    if (!flag || !flag->adaItemTerisi) continue;
    if (engine::distance(item.transform().position(), slot->transform().position()) < 0.5f)
      return true;
  }
  return false;
}

}  // namespace game

RODADUA_COMPONENT(game::Table, "Table") {
  f.field("posisiItem", c.posisiItem);
  f.field("requiredItemTag", c.requiredItemTag);
  f.field("titikPelanggan", c.titikPelanggan);
  f.operation("ClearStoredItems", &game::Table::ClearStoredItems);
}
