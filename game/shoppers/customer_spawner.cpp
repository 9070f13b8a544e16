/*
 * Turns the goods stored on tables into shoppers placed at random spawn points. One endless
 * routine runs a pass, sleeps and repeats; a pass does nothing while there is no manager or the
 * shop is closed. Goods are only counted, not claimed, so one still on its table draws another
 * shopper in the next pass.
 */
#include "game/shoppers/customer_spawner.h"

#include <algorithm>

#include "engine/core/failure.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "game/core/game_managers.h"

namespace game {

void CustomerSpawner::start() { startRoutine(SpawnCustomersRepeatedly()); }

engine::Routine CustomerSpawner::SpawnCustomersRepeatedly() {
  for (;;) {
    // A broken scene (too few templates, no spawn point) spoils one pass, not the loop.
    try {
      spawnPass();
    } catch (const std::exception& e) {
      engine::log::error("CustomerSpawner.SpawnCustomersRepeatedly: " + std::string(e.what()));
    }
    // Placed after the try so that a failed pass also waits its full interval before the next
    // attempt.
    co_await engine::wait(kPassInterval);
  }
}

void CustomerSpawner::spawnPass() {
  GameManagers* manager = GameManagers::instance.get();
  if (!manager || !manager->isShopOpen) return;
  const std::vector<engine::GameObject*> tables = world().findAllWithTag("Meja");
  // Counted once: the shoppers this pass spawns are added as they come.
  int present = static_cast<int>(world().findAllWithTag("Customer").size());
  if (present >= maxCustomers) return;
  for (engine::GameObject* o : tables) {
    const Table* table = o->getComponent<Table>();
    if (!table || table->storedItems.empty()) continue;
    // With a cap of 10, 8 present and 5 goods here, n is 2; later tables then get 0 and are
    // skipped.
    const int n = std::min(maxCustomers - present, static_cast<int>(table->storedItems.size()));
    if (n < 1) continue;
    for (int i = 0; i < n; ++i) SpawnCustomer(*table);
    present += n;
  }
}

void CustomerSpawner::SpawnCustomer(const Table& table) {
  (void)table;
  engine::Random& random = world().random();
  const float v = random.value();
  const int count = static_cast<int>(customerPrefabs.size());
  // The upper bound is exclusive: with five templates, a v of 0.1 picks 0 or 1 and a v of 0.7
  // picks 3 or 4.
  const int index = v < kOccasionalShare && count >= 2 ? random.range(0, 2)
                                                        : random.range(kFirstCommon, count);
  engine::GameObject& prefab = *engine::at(customerPrefabs, index);
  const int point = random.range(0, static_cast<int>(spawnPoints.size()));
  engine::GameObject& at = *engine::at(spawnPoints, point);
  world().instantiate(prefab, at.transform().position(), engine::Quat::identity());
}

}  // namespace game

RODADUA_COMPONENT(game::CustomerSpawner, "CustomerSpawner") {
  f.field("customerPrefabs", c.customerPrefabs);
  f.field("spawnPoints", c.spawnPoints);
  f.field("maxCustomers", c.maxCustomers);
}
