#pragma once
// Brings service customers in while the shop is open: each cycle visits the service stands
// in turn and, for every free one, spawns a customer bike of the kind the bought shop areas
// allow (area 2 exhausts, area 3 oil), then rests.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class CustomerMotorSpawner : public engine::Behaviour<CustomerMotorSpawner> {
 public:
  // Seconds from taking a stand's turn to drawing the template.
  static constexpr float kPickDelay = 5.0f;
  // Seconds from drawing the template to spawning it.
  static constexpr float kSpawnDelay = 5.0f;
  // Seconds after a spawn before the next stand's turn.
  static constexpr float kAfterSpawn = 10.0f;
  // Heading of a spawned bike (yaw, degrees).
  static constexpr float kSpawnYaw = 90.0f;

  // Basic customers, while neither area 2 nor 3 is bought.
  std::vector<engine::ObjectRef> motorPrefabs;
  // Oil customers (area 3).
  std::vector<engine::ObjectRef> customerOliPrefabs;
  // Exhaust customers (area 2).
  std::vector<engine::ObjectRef> customerKnalpotPrefabs;
  // The mixed set, when both areas are bought.
  std::vector<engine::ObjectRef> customerSemuaPrefabs;
  // Where customers are placed (at least one).
  std::vector<engine::ObjectRef> spawnPoints;
  // The service stands, each with a Paddock.
  std::vector<engine::ObjectRef> paddocks;
  // Rest between two cycles, seconds.
  float spawnInterval = 10.0f;
  // Area 3 is bought; recomputed at the start of every cycle.
  bool spawnCustomerOli = false;
  // Area 2 is bought; recomputed at the start of every cycle.
  bool spawnCustomerKnalpot = false;

  // Starts the spawn routine.
  void awake() override;

  // The endless cycle over the stands.
  engine::Routine SpawnMotorPeriodically();

  // Reads the bought areas from "SavedIDTempat" into the two flags.
  void readBoughtAreas();
  // The list a free stand's customer comes from, and its log line; null when none applies.
  const std::vector<engine::ObjectRef>* chooseTemplates(const char*& logLine) const;

 private:
  // Whether stand `index` gets a customer now (logs why not); throws on a broken stand.
  bool standWantsCustomer(size_t index) const;
  // Spawns `prefab` at a random spawn point, turned to the spawn heading.
  void spawn(const engine::ObjectRef& prefab);
  bool shopOpen() const;
};

}  // namespace game
