/*
 * Restocks its positions with random goods, at most one per interval, in a routine that runs from
 * start. A position counts as empty by its distance to the goods spawned here, so carrying one
 * away frees its place with no further call.
 */
#include "game/shopfloor/table_spawn.h"

#include "engine/core/failure.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"

namespace game {

void TableSpawn::start() { startRoutine(SpawnItemsRoutine()); }

engine::Routine TableSpawn::SpawnItemsRoutine() {
  for (;;) {
    // The wait comes first, so nothing appears until one interval has passed.
    co_await engine::wait(spawnInterval);
    for (size_t i = 0; i < posisiItem.size(); ++i) {
      // A position left unset in the scene can never be filled; the next one is tried.
      const engine::GameObject* spot = posisiItem[i].get();
      if (!spot || !IsPositionEmpty(static_cast<int>(i))) continue;
      if (itemPrefabs.empty()) break;
      const int pick = world().random().range(0, static_cast<int>(itemPrefabs.size()));
      const engine::GameObject* prefab = itemPrefabs[static_cast<size_t>(pick)].get();
      if (prefab) SpawnItem(*prefab, spot->transform().position(), spot->transform().rotation());
      // Ends the search after the first empty position, even when the drawn prefab was unset: with
      // 0 taken and 1 and 2 empty, only 1 is tried this round.
      break;
    }
  }
}

bool TableSpawn::IsPositionEmpty(int index) const {
  const engine::GameObject& spot = *engine::at(posisiItem, index);
  const engine::Vec3 p = spot.transform().position();
  for (const engine::ObjectRef& ref : storedItems_) {
    const engine::GameObject* g = ref.get();
    if (g && engine::distance(g->transform().position(), p) < kOccupiedDistance) return false;
  }
  return true;
}

void TableSpawn::SpawnItem(const engine::GameObject& prefab, engine::Vec3 position,
                           engine::Quat rotation) {
  engine::GameObject& copy = world().instantiate(prefab, position, rotation);
  engine::tween::rotateTo(copy, rotation.eulerAngles(), 1.0f);
  // Without this entry the position would still look empty next round and a second good would land
  // on the first.
  storedItems_.emplace_back(copy);
}

}  // namespace game

RODADUA_COMPONENT(game::TableSpawn, "TableSpawn") {
  f.field("posisiItem", c.posisiItem);
  f.field("itemPrefabs", c.itemPrefabs);
  f.field("spawnInterval", c.spawnInterval);
}
