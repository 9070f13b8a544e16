#pragma once
// The autoplay player: plays the workshop as a person would, only through the player's
// input (the walking axes and button clicks), and reports what it earned.
//
// Its plan, re-made whenever a goal ends: open the shop; serve shoppers waiting at the
// counter; walk onto the buy spot of the next shop area once it can pay for it; pick up
// money lying about; bring a waiting service bike the part it shows; fetch goods from a
// restock point for a table with room and walk them into that table. Skills and the banner
// are bought with a tap on their panel buttons as soon as the balance covers them, in the
// order of the shopping list (see shopping.cpp). A goal it cannot get closer to is given up
// and its target avoided for a while.
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/shop_view.h"
#include "app/autoplay/shopping.h"
#include "app/autoplay/tally.h"
#include "app/autoplay/walker.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace app {

class Autoplay {
 public:
  // What the player is busy with.
  enum class Goal { None, Fetch, Deliver, Money, Counter, Serve, Back, Settle, Buy };

  // Plays in `world`, which has the workshop loaded; counting starts now.
  explicit Autoplay(engine::World& world);
  // Lets go of the stick.
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // One frame of play; call once before each World::tick.
  void step();
  // The report: "Autoplay: 120 s, uang 0 -> 350, barang diletakkan 12, ...", a line of
  // details and purchases, and the earnings of every ten minutes.
  std::vector<std::string> summary() const { return tally_.summary(); }
  // The counts behind the report.
  const Tally& tally() const { return tally_; }
  // The goal of the current frame.
  Goal goal() const { return goal_; }

 private:
  void shop();
  bool decideBuy();
  bool actBuy(const engine::GameObject& player);
  void decide(const engine::GameObject& player);
  bool decideCarrying(const engine::GameObject& player, const std::string& tag, size_t carried);
  bool decideEmpty(const engine::GameObject& player);
  bool decideMoney(const engine::GameObject& player);
  void act(const engine::GameObject& player);
  void begin(Goal goal, engine::GameObject* target, const std::string& tag = {});
  void giveUp(double seconds);
  void backOff(engine::Vec3 from, engine::Vec3 player);
  bool avoided(const engine::GameObject* target) const;
  size_t carried() const;
  double elapsed() const;

  engine::World& world_;
  ShopView view_;
  Shopping shopping_;
  Walker walker_;
  Tally tally_;
  Goal goal_ = Goal::None;
  engine::ObjectRef target_;
  std::string tag_;
  double goalStarted_ = 0;
  double quietSince_ = -1;
  size_t carriedAtStart_ = 0;
  bool arrived_ = false;
  // Targets given up, each until a moment of game time; the counter has a null target.
  std::vector<std::pair<engine::ObjectRef, double>> avoid_;
  double counterAvoidedUntil_ = 0;
  // Where the feet go while the goal is Money.
  engine::Vec3 moneySpot_{};
  // Whether the next fetch serves a table before a bike.
  bool tablesNext_ = false;
  // The area being bought while the goal is Buy, and when the player reached its spot.
  Purchase buying_;
  double onSpotSince_ = -1;
  // A panel tap that did not take is tried again only after this moment.
  double panelRetryAt_ = 0;
};

}  // namespace app
