#pragma once
// What one autoplay run achieved, read the way a watcher would: the log lines the game
// writes, the saved balance and the money pickups that show up at the payment drop point;
// and what the player bought with it.
#include <string>
#include <vector>

#include "app/autoplay/shopping.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace app {

class Tally {
 public:
  // Starts counting now; the balance at this moment is the starting balance.
  explicit Tally(engine::World& world);

  // Game seconds of one block of the earnings report.
  static constexpr double kBlockSeconds = 600.0;

  // Takes in the lines, pickups and earnings that appeared since the last call.
  void step();
  // Marks the balance after the player's own taps of this frame, so the next step counts
  // only what the game paid in between.
  void settle() { moneySettled_ = money(); }
  // Counts one target given up because the player could not get closer.
  void countStuck() { ++stuck_; }
  // Counts one purchase made.
  void countPurchase(const Purchase& p);

  // Balance when the run started.
  int moneyAtStart() const { return moneyAtStart_; }
  // Balance now.
  int money() const;
  // Goods that landed in a table slot.
  int goodsPlaced() const { return goodsPlaced_; }
  // Shoppers that paid at the cashier.
  int shoppersPaid() const { return shoppersPaid_; }
  // Service jobs completed.
  int servicesDone() const { return servicesDone_; }
  // Targets given up.
  int stuck() const { return stuck_; }
  // Error lines the game logged during the run.
  int errors() const { return errors_; }
  // Shop areas bought.
  int areasBought() const { return static_cast<int>(areas_.size()); }
  // Skill steps bought, carry and run together.
  int skillsBought() const { return carryBought_ + runBought_; }
  // Whether the banner was bought.
  bool bannerBought() const { return bannerBought_; }
  // Coins spent on purchases.
  int spent() const { return spent_; }
  // Coins the game paid in (shopper payments and banked pickups), spending not subtracted.
  int earnings() const { return earnings_; }
  // Earnings of each block of kBlockSeconds from the start; the last block may be partial.
  const std::vector<int>& earningsByBlock() const { return blocks_; }
  // The report: the main line, then a line of details.
  std::vector<std::string> summary() const;

 private:
  void countPayments();

  engine::World& world_;
  engine::LogCapture log_;
  double startedAt_ = 0;
  int moneyAtStart_ = 0;
  int goodsPlaced_ = 0;
  int shoppersPaid_ = 0;
  int servicesDone_ = 0;
  int stuck_ = 0;
  int errors_ = 0;
  int coinsBanked_ = 0;
  int moneySettled_ = 0;
  int earnings_ = 0;
  std::vector<int> blocks_;
  int spent_ = 0;
  int carryBought_ = 0;
  int runBought_ = 0;
  bool bannerBought_ = false;
  // Area numbers bought, in order.
  std::vector<int> areas_;
  // Pickups already counted, so a column of them is counted once each.
  std::vector<engine::ObjectRef> seenPickups_;
};

}  // namespace app
