#pragma once
// What one autoplay run achieved, read the way a watcher would: the log lines the game
// writes, the saved balance and the money pickups that show up at the payment drop point.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace app {

class Tally {
 public:
  // Starts counting now; the balance at this moment is the starting balance.
  explicit Tally(engine::World& world);

  // Takes in the lines and pickups that appeared since the last call.
  void step();
  // Counts one target given up because the player could not get closer.
  void countStuck() { ++stuck_; }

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
  // Pickups already counted, so a column of them is counted once each.
  std::vector<engine::ObjectRef> seenPickups_;
};

}  // namespace app
