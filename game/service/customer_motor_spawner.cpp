/*
 * Runs one endless routine that feeds customer bikes to the service stands. Every cycle waits for
 * an open shop, refreshes the two area flags from the saved prefs and walks the stands in order; a
 * stand that wants a customer leads to a template list, a random draw from it and a spawn at a
 * random point. The stand only prompts the spawn and is not passed to the new bike. Errors thrown
 * while checking a stand, drawing or spawning are logged, so the routine outlives them.
 */
#include "game/service/customer_motor_spawner.h"

#include <string>

#include "engine/core/failure.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/service/paddock.h"

namespace game {

namespace {
constexpr int kExhaustArea = 2;
constexpr int kOilArea = 3;
}  // namespace

void CustomerMotorSpawner::awake() { startRoutine(SpawnMotorPeriodically()); }

bool CustomerMotorSpawner::shopOpen() const {
  // A spawner created before the game manager sees a closed shop until it arrives.
  GameManagers* manager = GameManagers::instance.get();
  return manager && manager->isShopOpen;
}

void CustomerMotorSpawner::readBoughtAreas() {
  // Cleared first because the loop can only set them: a saved "1,3" leaves the oil flag true and
  // the exhaust flag false.
  spawnCustomerOli = false;
  spawnCustomerKnalpot = false;
  // Every piece counts, empty ones and repeats included; what does not parse is skipped.
  for (const std::string& piece : engine::text::split(engine::Prefs::getString(keys::SavedIDTempat), ',')) {
    const std::optional<int> area = engine::text::parseInt(piece);
    if (!area) continue;
    if (*area == kExhaustArea) spawnCustomerKnalpot = true;
    if (*area == kOilArea) spawnCustomerOli = true;
  }
}

// The order of the tests decides the fallback: with both areas bought and an empty mixed list, the
// exhaust list is tried, then the oil list. The basic list is no fallback once either area is
// bought. The result points at a member vector, so the routine sees edits made to that list while
// it waits.
const std::vector<engine::ObjectRef>* CustomerMotorSpawner::chooseTemplates(const char*& logLine) const {
  if (spawnCustomerKnalpot && spawnCustomerOli && !customerSemuaPrefabs.empty()) {
    logLine = "Spawned Semua Type Costumer";
    return &customerSemuaPrefabs;
  }
  if (spawnCustomerKnalpot && !customerKnalpotPrefabs.empty()) {
    logLine = "Spawned CustomerKnalpot";
    return &customerKnalpotPrefabs;
  }
  if (spawnCustomerOli && !customerOliPrefabs.empty()) {
    logLine = "Spawned CustomerOli";
    return &customerOliPrefabs;
  }
  if (!spawnCustomerKnalpot && !spawnCustomerOli && !motorPrefabs.empty()) {
    logLine = "Spawned Velk";
    return &motorPrefabs;
  }
  logLine = nullptr;
  return nullptr;
}

bool CustomerMotorSpawner::standWantsCustomer(size_t index) const {
  engine::GameObject& stand = *engine::at(paddocks, static_cast<std::ptrdiff_t>(index));
  const Paddock* paddock = stand.getComponent<Paddock>();
  if (!paddock) throw engine::Failure("stand '" + stand.path() + "' has no Paddock");
  // A stand a bike is still driving to counts as taken: its customer is already on the way.
  if (!paddock->isFree()) {
    engine::log::info("Paddock is already occupied. Skipping spawn.");
    return false;
  }
  // Asked again for each stand, since the shop may have closed during the waits of earlier stands
  // in the same cycle.
  if (!shopOpen()) {
    engine::log::info("Shop is not open. Skipping spawn.");
    return false;
  }
  return true;
}

void CustomerMotorSpawner::spawn(const engine::ObjectRef& prefab) {
  const int point = world().random().range(0, static_cast<int>(spawnPoints.size()));
  engine::GameObject& at = *engine::at(spawnPoints, point);
  world().instantiate(*prefab, at.transform().position(), engine::Quat::euler(0, kSpawnYaw, 0));
}

engine::Routine CustomerMotorSpawner::SpawnMotorPeriodically() {
  for (;;) {
    while (!shopOpen()) co_await engine::nextFrame();
    readBoughtAreas();
    for (size_t i = 0; i < paddocks.size(); ++i) {
      const std::vector<engine::ObjectRef>* list = nullptr;
      const char* line = nullptr;
      // A broken stand or template is logged and skipped; the cycle goes on.
      try {
        if (standWantsCustomer(i)) list = chooseTemplates(line);
      } catch (const std::exception& e) {
        engine::log::error("CustomerMotorSpawner.SpawnMotorPeriodically: " + std::string(e.what()));
      }
      // Also taken when the check threw. A skipped stand costs no wait, so a cycle that finds no
      // taker lasts just spawnInterval.
      if (!list) continue;
      co_await engine::wait(kPickDelay);
      // Declared outside the try block so that a failed draw leaves it empty; the spawn is then
      // skipped, but the two waits below still run.
      engine::ObjectRef chosen;
      try {
        // The list is read again: the designer may have changed it during the wait.
        chosen = engine::at(*list, world().random().range(0, static_cast<int>(list->size())));
        engine::log::info(line);
      } catch (const std::exception& e) {
        engine::log::error("CustomerMotorSpawner.SpawnMotorPeriodically: " + std::string(e.what()));
      }
      co_await engine::wait(kSpawnDelay);
      try {
        if (chosen) spawn(chosen);
      } catch (const std::exception& e) {
        engine::log::error("CustomerMotorSpawner.SpawnMotorPeriodically: " + std::string(e.what()));
      }
      co_await engine::wait(kAfterSpawn);
    }
    // A served stand takes 5 + 5 + 10 = 20 s, so three of them and the default rest make 70 s
    // before the bought areas are read again.
    co_await engine::wait(spawnInterval);
  }
}

}  // namespace game

// The two area flags are not registered, as readBoughtAreas recomputes them every cycle.
RODADUA_COMPONENT(game::CustomerMotorSpawner, "CustomerMotorSpawner") {
  f.field("motorPrefabs", c.motorPrefabs);
  f.field("customerOliPrefabs", c.customerOliPrefabs);
  f.field("customerKnalpotPrefabs", c.customerKnalpotPrefabs);
  f.field("customerSemuaPrefabs", c.customerSemuaPrefabs);
  f.field("spawnPoints", c.spawnPoints);
  f.field("paddocks", c.paddocks);
  f.field("spawnInterval", c.spawnInterval);
}
