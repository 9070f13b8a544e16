#pragma once
// A restock point: a few fixed positions that are refilled, one per interval, with goods
// spawned from the point's templates for the player to collect.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class TableSpawn : public engine::Behaviour<TableSpawn> {
 public:
  // A good this close to its position still holds it.
  static constexpr float kOccupiedDistance = 0.01f;

  // The positions, in fill order.
  std::vector<engine::ObjectRef> posisiItem;
  // Templates of the goods this point spawns; a copy keeps its template's tag.
  std::vector<engine::ObjectRef> itemPrefabs;
  // Seconds between two refill ticks.
  float spawnInterval = 5;

  // Starts the refill routine.
  void start() override;

  // Every good this point has spawned, in spawn order (destroyed ones read absent).
  const std::vector<engine::ObjectRef>& storedItems() const { return storedItems_; }

  // Whether position `index` holds no live good spawned here.
  bool IsPositionEmpty(int index) const;

 private:
  // Waits an interval, then fills the lowest free position; forever.
  engine::Routine SpawnItemsRoutine();
  // Spawns one copy of `prefab` and remembers it.
  void SpawnItem(const engine::GameObject& prefab, engine::Vec3 position, engine::Quat rotation);

  std::vector<engine::ObjectRef> storedItems_;
};

}  // namespace game
