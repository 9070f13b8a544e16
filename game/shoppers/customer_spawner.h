#pragma once
// Sends shoppers into the workshop while the shop is open: every 15 seconds one shopper
// per good lying on the tables, up to a cap on the shoppers present. The template of each
// shopper is drawn at random, two of them reserved for a 20 % share.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/shopfloor/table.h"

namespace game {

class CustomerSpawner : public engine::Behaviour<CustomerSpawner> {
 public:
  // Seconds between two passes.
  static constexpr float kPassInterval = 15.0f;
  // Share of shoppers drawn from the occasional pair (templates 0 and 1).
  static constexpr float kOccasionalShare = 0.2f;
  // Lowest template index of the common set; index 2 is never spawned.
  static constexpr int kFirstCommon = 3;

  // Shopper templates: 0 and 1 the occasional pair, 3 and up the common set (at least four).
  std::vector<engine::ObjectRef> customerPrefabs;
  // Where shoppers are placed (at least one).
  std::vector<engine::ObjectRef> spawnPoints;
  // Most shoppers in the scene at once.
  int maxCustomers = 10;

  // Starts the endless spawn loop; its first pass runs at once.
  void start() override;

  // One pass every 15 s for as long as the spawner exists.
  engine::Routine SpawnCustomersRepeatedly();
  // Spawns one shopper on behalf of `table` (the shopper picks its own table).
  void SpawnCustomer(const Table& table);
  // One pass: shoppers for the goods on the tables, within the cap.
  void spawnPass();
};

}  // namespace game
