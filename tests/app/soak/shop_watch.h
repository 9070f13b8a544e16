#pragma once
// A watcher beside a long stretch of workshop play. It looks at the scene around every
// frame (who is about to pay, what was paid) and every simulated second (tables, stands,
// who stands still, where the player is, the cashier's list), and writes down every broken
// rule with the game time and the object it concerns. It changes nothing in the world.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace soak {

// The rules of a healthy shop.
enum class Rule {
  // No table holds more goods than it has slots, and no slot holds two.
  TableSlots,
  // Never more bikes than stands, and never two waiting bikes on one stand.
  BikesAndStands,
  // Every payment comes from a shopper that carried a good or from a finished service.
  Payments,
  // No shopper and no bike stands still away from its goal for more than a minute.
  Standstill,
  // The player never drops below the floor.
  Floor,
  // Every ten minutes of play earn something.
  Earnings,
  // The cashier never lists a shopper that has been removed.
  CashierList,
  // Every good riding on the carry stack's anchor is in the stack, and with empty hands no
  // money pickup lies within the hands' reach for a whole check round.
  Hands,
};
inline constexpr std::array kRules{Rule::TableSlots, Rule::BikesAndStands, Rule::Payments,
                                   Rule::Standstill, Rule::Floor,          Rule::Earnings,
                                   Rule::CashierList, Rule::Hands};

// The rule's name and what it asks, for reports.
const char* describe(Rule rule);
// Game time as "1234.5 s (20:34)".
std::string clock(double seconds);

class ShopWatch {
 public:
  // Simulated seconds between two checks of the slower rules.
  static constexpr double kCheckEvery = 1.0;
  // Longest a shopper or a bike may stand still away from its goal.
  static constexpr double kStandstillLimit = 60.0;
  // Moving less than this counts as standing still.
  static constexpr float kStillRadius = 0.5f;
  // Length of one earnings block.
  static constexpr double kBlockSeconds = 600.0;
  // A bike this close to a stand's middle stands on it.
  static constexpr float kOnStand = 1.2f;
  // How far below its starting height the player may be before it counts as fallen.
  static constexpr float kBelowFloor = 0.5f;
  // Messages kept per rule; further breaks are only counted.
  static constexpr size_t kMessagesKept = 12;

  // Watches `world`, which has the workshop loaded; the player's height now is the floor.
  explicit ShopWatch(engine::World& world);

  // Right before a frame's tick (after the player's own taps): who may pay in this frame.
  void beforeTick();
  // Right after the tick: what was paid and where the player is, and every second the
  // other rules.
  void afterTick();
  // After the last frame: closes the earnings block and the cashier-list record.
  void finish();

  // Breaks of one rule: the first messages, and how many breaks in all.
  const std::vector<std::string>& messages(Rule rule) const { return rules_[index(rule)].messages; }
  size_t breaks(Rule rule) const { return rules_[index(rule)].breaks; }
  // Separate occurrences of one rule's break: an object stuck for ten minutes, or a table
  // over its slots for a while, is one occurrence however many checks see it.
  size_t occurrences(Rule rule) const { return rules_[index(rule)].occurrences; }
  // Earnings of every complete block, in order.
  const std::vector<int>& blocks() const { return blocks_; }
  // What was seen, for the report: payments at the counter, services paid, and so on.
  std::string census() const;

 private:
  // A shopper or bike followed from frame to frame.
  struct Tracked {
    engine::ObjectRef object;
    std::string label;
    // Shopper: a good in its hand. Bike: its job was done (it pays five seconds later).
    bool ready = false;
    engine::Vec3 last{};
    engine::Vec3 anchor{};
    double stillSince = 0;
  };
  struct Record {
    std::vector<std::string> messages;
    size_t breaks = 0;
    size_t occurrences = 0;
    // What broke in the last check round and in this one (an object, a table, a stand): a
    // break that goes on from one round to the next is reported once.
    std::set<std::string> before, now;
  };

  static size_t index(Rule rule) { return static_cast<size_t>(rule); }
  void fail(Rule rule, const std::string& key, const std::string& message);
  double now() const;
  int money() const;

  // Takes out of `list` the ones whose object is gone, and returns them.
  static std::vector<Tracked> sweepGone(std::map<uint64_t, Tracked>& list);
  void followShoppers();
  void followBikes();
  void checkPayments(int before, int after, int banked);
  void checkTables();
  void checkBikesAndStands();
  void checkStandstill();
  void checkFloor();
  void checkCashierList();
  void checkHands();
  void closeBlocks();
  void endRound();

  engine::World& world_;
  engine::LogCapture log_;
  std::array<Record, kRules.size()> rules_;
  std::map<uint64_t, Tracked> shoppers_;
  std::map<uint64_t, Tracked> bikes_;
  std::vector<engine::ObjectRef> pickupsSeen_;
  // Pickups found within the empty hands' reach in the last check round.
  std::set<const engine::GameObject*> inReachBefore_;
  int moneyBefore_ = 0;
  double nextCheck_ = 0;
  float floorY_ = 0;
  double blockStart_ = 0;
  int blockEarned_ = 0;
  std::vector<int> blocks_;
  size_t worstCashierList_ = 0;
  std::string worstCashierAt_;
  int paidAtCounter_ = 0;
  int servicesPaid_ = 0;
  int shoppersSeen_ = 0;
  // Stands where a new customer stood beside the finished one still leaving.
  Record handovers_;
  int handoverOverlaps_ = 0;
  int bikesSeen_ = 0;
};

}  // namespace soak
