#pragma once
// What the player can see of the workshop when deciding where to go next: tables with
// room, restock points with goods lying ready, shoppers at the counter, money on the floor
// and service bikes waiting on a stand. Reads the scene; changes nothing.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {
class Magnet;
class ServiceJob;
class Table;
class TableSpawn;
}  // namespace game

namespace app {

// A bike on a stand showing the part it needs, and the goods tag of that part.
struct WaitingBike {
  // The bike.
  engine::GameObject* bike = nullptr;
  // Tag of the goods that carry the part it asks for; empty when no restock point makes it.
  std::string goodsTag;
  // The part number it asks for, as goods carry it; empty when it asks for none.
  std::string partNumber;
};

class ShopView {
 public:
  // Looks at `world`.
  explicit ShopView(engine::World& world) : world_(world) {}

  // The player, or null.
  engine::GameObject* player() const;
  // The player's carry stack, or null.
  game::Magnet* magnet() const;
  // How many goods of `tag` the player may carry at once now.
  int capacityFor(const std::string& tag) const;
  // Active tables that accept `tag` and have a free slot.
  std::vector<game::Table*> tablesWithRoom(const std::string& tag) const;
  // Active tables with a free slot, any kind.
  std::vector<game::Table*> tablesWithRoom() const;
  // Restock points that make goods of `tag`.
  std::vector<game::TableSpawn*> restocksOf(const std::string& tag) const;
  // Goods of this point still lying at its positions (not yet pulled into a stack).
  int goodsReady(const game::TableSpawn& point) const;
  // The tag of the goods a restock point makes; empty when it has no template.
  static std::string goodsTagOf(const game::TableSpawn& point);
  // Money pickups lying on the floor that nobody has collected yet.
  std::vector<engine::GameObject*> moneyOnFloor() const;
  // Shoppers standing at or queueing for the cashier.
  int shoppersAtCounter() const;
  // Where to stand so the cashier counts the player as present.
  engine::Vec3 counterSpot() const;
  // Bikes parked on a stand whose job has not started, in the engine's search order.
  std::vector<WaitingBike> waitingBikes() const;
  // The shop's open button when the shop is closed and the button can be pressed.
  engine::GameObject* openButton() const;
  // The part number a good carries (tyre, exhaust or oil), or empty.
  static std::string partNumberOf(const engine::GameObject& good);
  // The part number of the good on top of the carry stack, or empty.
  std::string topPartNumber() const;

 private:
  std::string partTag(const game::ServiceJob& job) const;
  static std::string requiredNumber(const game::ServiceJob& job);

  engine::World& world_;
};

}  // namespace app
