/*
 * Follows shoppers and bikes around each world tick and turns what it finds into rule breaks
 * stamped with game time. beforeTick records the balance and who could pay, the world ticks, and
 * afterTick compares: sweepGone yields those that vanished in between, and checkPayments sets new
 * pickups and the rise of the balance against them. Payments, earnings blocks and the floor are
 * judged per frame; the other checks run about once a simulated second, and endRound then closes
 * the round. Checks report through fail, whose keys tell a lasting break from a new one. finish
 * belongs after the last afterTick.
 */
#include "tests/app/soak/shop_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/service/paddock.h"
#include "game/service/service_job.h"
#include "game/shopfloor/table.h"
#include "game/shoppers/customer_ai.h"
#include "game/shoppers/kasir.h"

namespace soak {

namespace {
// What a shopper's payment pays, and the mark of a finished service on the bike's timer.
constexpr int kShopperPays = game::CustomerAI::kPrice;
// The timer's whole text must equal this, so jobDone depends on the game writing exactly these
// words.
constexpr const char* kServiceDone = "Service Sudah Beres!";
// A pickup this close to the drop point is a shopper's payment.
constexpr float kAtDropPoint = 0.3f;
// A service's pickups lie in a column at the bike.
constexpr float kAtBike = 1.0f;
// A landed good this close to a slot stands in it.
constexpr float kInSlot = 0.3f;
// The trailing space belongs to the prefix, so that what follows it starts with the digits.
constexpr const char* kBankedPrefix = "Player received ";

// Distance on the ground plane. Height is left out, so pickups stacked in a column are all as near
// to the bike as the lowest one.
float flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One decimal, rounded: 0.08 reads 0.1.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string where(engine::Vec3 p) { return "(" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + ")"; }

// Several objects can share a path, two bikes both called Motor for instance. The creation number
// tells them apart, in messages and in the keys of the Standstill rule.
std::string label(const engine::GameObject& g) {
  return g.path() + "#" + engine::text::fromInt(static_cast<long long>(g.creationOrder()));
}

// An entry whose object no longer exists does not count, so a list that is not empty can still
// mean empty hands.
bool carriesGood(const game::CustomerAI& c) {
  return std::any_of(c.inventory.begin(), c.inventory.end(), [](const engine::ObjectRef& r) { return r.get(); });
}

// A job without a timer counts as not done.
bool jobDone(const game::ServiceJob& job) {
  const engine::ui::Text* timer = job.Timer.get();
  return timer && timer->text == kServiceDone;
}
}  // namespace

const char* describe(Rule rule) {
  switch (rule) {
    case Rule::TableSlots: return "no table holds more goods than slots (and no slot two goods)";
    case Rule::BikesAndStands: return "bikes never outnumber stands (and never two waiting bikes on one stand)";
    case Rule::Payments: return "every payment comes from a shopper that carried a good or a finished service";
    case Rule::Standstill: return "no shopper and no bike stands still away from its goal for more than 60 s";
    case Rule::Floor: return "the player is never below the floor";
    case Rule::Earnings: return "earnings in every ten-minute block are above zero";
    case Rule::CashierList: return "the cashier's list never holds a removed shopper";
    case Rule::Hands:
      return "every good on the stack's anchor is carried, and empty hands leave no money within reach";
  }
  // Reached only for a value that is no enumerator. With no default label in the switch, compilers
  // can warn when a new rule lacks its text.
  return "?";
}

// 75.96 gives "76.0 s (1:16)": adding 0.05 and cutting leaves 76, which splits into 1 minute and
// 16 seconds.
std::string clock(double seconds) {
  // Whole seconds as the tenths shown round them, so 599.99999 reads 600.0 s (10:00).
  const long long whole = static_cast<long long>(seconds + 0.05);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f s (%lld:%02lld)", seconds, whole / 60, whole % 60);
  return buf;
}

// Balance, start of the first earnings block, time of the first check and floor height are all
// taken here, so the scene must be set up before. With neither a carry stack nor an object tagged
// Player, the floor stays at 0.
ShopWatch::ShopWatch(engine::World& world) : world_(world) {
  moneyBefore_ = money();
  blockStart_ = now();
  nextCheck_ = now() + kCheckEvery;
  if (const game::Magnet* m = game::Magnet::instance.get()) floorY_ = m->transform().position().y;
  else if (const engine::GameObject* p = world_.findWithTag("Player")) floorY_ = p->transform().position().y;
}

double ShopWatch::now() const { return world_.time().time; }

int ShopWatch::money() const {
  return engine::Prefs::getInt(game::keys::PlayerMoney, game::keys::PlayerMoneyFallback);
}

// Counts each call as a break, but opens a new occurrence only if the key failed neither earlier
// in this round nor in the round before. A table over its slots at seconds 1, 2 and 3 gives three
// breaks, one occurrence and one message. A key must therefore stay the same while one fault lasts
// and differ between faults; one that is absent for a whole round counts as new again.
void ShopWatch::fail(Rule rule, const std::string& key, const std::string& message) {
  Record& r = rules_[index(rule)];
  ++r.breaks;
  const bool ongoing = r.before.count(key) || r.now.count(key);
  // Recorded before the early return: an ongoing break has to enter this round too, or the next
  // round would take it for a new one.
  r.now.insert(key);
  if (ongoing) return;
  ++r.occurrences;
  if (r.messages.size() < kMessagesKept) r.messages.push_back("[" + clock(now()) + "] " + message);
}

// Makes this round's keys the previous round's. A moved-from set is valid but its content is
// unspecified, hence the clear.
void ShopWatch::endRound() {
  for (Record& r : rules_) {
    r.before = std::move(r.now);
    r.now.clear();
  }
  handovers_.before = std::move(handovers_.now);
  handovers_.now.clear();
}

// Belongs directly before the tick: a balance change or log line from earlier would otherwise
// count as this frame's.
void ShopWatch::beforeTick() {
  moneyBefore_ = money();
  log_.clear();
  followShoppers();
  followBikes();
}

// Label and standstill anchor are set once, at first sight. ready and last are refreshed at each
// look, so they keep their value from just before the tick in which the shopper vanishes, when the
// object itself can no longer be asked.
void ShopWatch::followShoppers() {
  for (game::CustomerAI* c : world_.findComponents<game::CustomerAI>()) {
    engine::GameObject& g = c->gameObject();
    auto [it, added] = shoppers_.try_emplace(g.creationOrder());
    Tracked& w = it->second;
    if (added) {
      ++shoppersSeen_;
      w.object = engine::ObjectRef(g);
      w.label = label(g);
      w.anchor = g.transform().position();
      w.stillSince = now();
    }
    w.ready = carriesGood(*c);
    w.last = g.transform().position();
  }
}

// Works like followShoppers, except that ready is never taken back. checkPayments later compares
// last with the place of a service's pickups, since the bike is gone by then.
void ShopWatch::followBikes() {
  for (game::ServiceJob* job : world_.findComponents<game::ServiceJob>()) {
    engine::GameObject& g = job->gameObject();
    auto [it, added] = bikes_.try_emplace(g.creationOrder());
    Tracked& w = it->second;
    if (added) {
      ++bikesSeen_;
      w.object = engine::ObjectRef(g);
      w.label = label(g);
      w.anchor = g.transform().position();
      w.stillSince = now();
    }
    // Once done, done: an exhaust or oil bike takes a second part after its job and counts
    // down again, but still pays for the first job.
    w.ready = w.ready || jobDone(*job);
    w.last = g.transform().position();
  }
}

// The rise is added to blockEarned_ before closeBlocks, so income in the frame that ends a block
// still counts in it. endRound comes last, after the slower checks have entered their keys, and
// also closes the round for payment and floor breaks of the frames since the previous check.
void ShopWatch::afterTick() {
  int banked = 0;
  for (const engine::LogLine& line : log_.lines())
    if (line.text.rfind(kBankedPrefix, 0) == 0) {
      // From "Player received 12 money. Total money: 12" rest starts at "12" and is cut at the
      // next space. Text that is no number adds 0, and several such lines in one frame are summed.
      const std::string rest = line.text.substr(std::string(kBankedPrefix).size());
      banked += engine::text::parseInt(rest.substr(0, rest.find(' '))).value_or(0);
    }
  log_.clear();
  const int after = money();
  checkPayments(moneyBefore_, after, banked);
  // Only a frame's net rise counts; a frame in which the balance falls takes nothing off the
  // block.
  if (after > moneyBefore_) blockEarned_ += after - moneyBefore_;
  closeBlocks();
  // Every frame: a fall caught by a guard that puts the player back would be over before
  // the next second's check.
  checkFloor();
  // Added frame times can end a hair short of the due time; without the tolerance the check would
  // slip by a frame.
  if (now() + 1e-9 < nextCheck_) return;
  // Stepping from the due time instead of from now keeps late frames from shifting all later
  // checks.
  nextCheck_ += kCheckEvery;
  checkTables();
  checkBikesAndStands();
  checkStandstill();
  checkCashierList();
  checkHands();
  endRound();
}

// Runs in every frame through checkPayments, so the result holds just those that went since the
// previous sweep.
std::vector<ShopWatch::Tracked> ShopWatch::sweepGone(std::map<uint64_t, Tracked>& list) {
  std::vector<Tracked> gone;
  for (auto it = list.begin(); it != list.end();) {
    if (it->second.object.get()) {
      ++it;
      continue;
    }
    gone.push_back(std::move(it->second));
    it = list.erase(it);
  }
  return gone;
}

// Three separate tests: payments at the counter against shoppers with a good, other new pickups
// against finished bikes, and the balance against counter payments plus banked coins. One frame
// can fail all three, and the time in the keys keeps breaks at different times apart.
void ShopWatch::checkPayments(int before, int after, int banked) {
  // Who left in this frame, and whether each had something to pay for.
  const std::vector<Tracked> leftShoppers = sweepGone(shoppers_);
  const std::vector<Tracked> leftBikes = sweepGone(bikes_);

  // New money pickups: at the drop point a shopper's payment, elsewhere a service's.
  const game::Magnet* magnet = game::Magnet::instance.get();
  const game::GameManagers* manager = game::GameManagers::instance.get();
  // Without a manager or a drop point no pickup can be placed at the counter, and new ones all go
  // to the service test.
  const engine::GameObject* drop = manager ? manager->moneyDropLocation.get() : nullptr;
  // Dropping collected pickups keeps the list from growing over a long run.
  std::erase_if(pickupsSeen_, [](const engine::ObjectRef& r) { return !r.get(); });
  int atCounter = 0;
  std::vector<engine::Vec3> elsewhere;
  if (magnet && !magnet->moneyTags.empty())
    for (engine::GameObject* pickup : world_.findAllWithTag(magnet->moneyTags)) {
      const bool seen = std::any_of(pickupsSeen_.begin(), pickupsSeen_.end(),
                                    [pickup](const engine::ObjectRef& r) { return r.get() == pickup; });
      if (seen) continue;
      // Remembered at once, so a pickup is judged in the first frame it is seen in and not again
      // while it lies there.
      pickupsSeen_.emplace_back(*pickup);
      const engine::Vec3 at = pickup->transform().position();
      if (drop && flat(at, drop->transform().position()) < kAtDropPoint) ++atCounter;
      else elsewhere.push_back(at);
    }
  paidAtCounter_ += atCounter;

  int carried = 0;
  std::string who;
  for (const Tracked& w : leftShoppers) {
    if (w.ready) ++carried;
    who += (who.empty() ? "" : ", ") + w.label + (w.ready ? " (carrying a good)" : " (empty-handed)");
  }
  const std::string frameKey = clock(now());
  // Compared as totals: two payments with one carrying shopper gone make one break. A shopper that
  // leaves with a good and pays nothing is not reported here.
  if (atCounter > carried)
    fail(Rule::Payments, "counter " + frameKey,
         engine::text::fromInt(atCounter) + " payment(s) at the counter, but only " + engine::text::fromInt(carried) +
             " shopper(s) carrying a good left in this frame; shoppers that left: " + (who.empty() ? "none" : who));

  for (const engine::Vec3& at : elsewhere) {
    // One finished bike explains any number of pickups near its last place, because a service pays
    // a whole column.
    const bool fromService = std::any_of(leftBikes.begin(), leftBikes.end(), [&](const Tracked& b) {
      return b.ready && flat(b.last, at) < kAtBike;
    });
    if (fromService) continue;
    std::string bikes;
    for (const Tracked& b : leftBikes)
      bikes += (bikes.empty() ? "" : ", ") + b.label + (b.ready ? " (job done)" : " (job not done)") + " at " +
               where(b.last);
    fail(Rule::Payments, "pickup " + frameKey,
         "money pickup appeared at " + where(at) + " with no finished service leaving there; bikes that left: " +
             (bikes.empty() ? "none" : bikes));
  }
  for (const Tracked& b : leftBikes)
    if (b.ready) ++servicesPaid_;

  // The balance may rise only by what shoppers paid and what the carry stack banked.
  const int explained = kShopperPays * atCounter + banked;
  // A rise from 0 to 100 with no payment and nothing banked sets 100 against 0 and is reported; a
  // rise of 12 with 12 coins banked passes. A smaller rise passes too.
  if (after - before > explained)
    fail(Rule::Payments, "balance " + frameKey,
         "balance rose by " + engine::text::fromInt(after - before) + " (" + engine::text::fromInt(before) + " -> " +
             engine::text::fromInt(after) + ") but only " + engine::text::fromInt(explained) + " is accounted for (" +
             engine::text::fromInt(atCounter) + " payment(s) at the counter, " + engine::text::fromInt(banked) +
             " coins banked)");
}

// A loop, because one long frame may pass more than one block; the later ones then close with 0.
// The 1e-6 makes up for the rounding error of many added frame times. A block still running does
// not enter blocks_.
void ShopWatch::closeBlocks() {
  while (now() + 1e-6 >= blockStart_ + kBlockSeconds) {
    blocks_.push_back(blockEarned_);
    if (blockEarned_ <= 0)
      fail(Rule::Earnings, "block " + clock(blockStart_),
           "earned " + engine::text::fromInt(blockEarned_) + " coins from " + clock(blockStart_) + " to " +
               clock(blockStart_ + kBlockSeconds) + " (balance now " + engine::text::fromInt(money()) + ")");
    blockStart_ += kBlockSeconds;
    blockEarned_ = 0;
  }
}

// Two tests share the rule under different keys: the table's path for too many goods in total, the
// slot's path for goods crowded into one place. A table with slots to spare can still fail the
// second.
void ShopWatch::checkTables() {
  for (game::Table* table : world_.findComponents<game::Table>()) {
    const std::string name = table->gameObject().path();
    std::vector<engine::GameObject*> stored;
    for (const engine::ObjectRef& r : table->storedItems)
      if (engine::GameObject* g = r.get()) stored.push_back(g);
    if (stored.size() > table->posisiItem.size())
      fail(Rule::TableSlots, name,
           "table " + name + " holds " + engine::text::fromInt(static_cast<long long>(stored.size())) + " goods on " +
               engine::text::fromInt(static_cast<long long>(table->posisiItem.size())) + " slots");
    for (const engine::ObjectRef& slotRef : table->posisiItem) {
      const engine::GameObject* slot = slotRef.get();
      if (!slot) continue;
      std::string in;
      int n = 0;
      for (const engine::GameObject* g : stored)
        if (engine::distance(g->transform().position(), slot->transform().position()) < kInSlot) {
          ++n;
          in += (in.empty() ? "" : ", ") + label(*g);
        }
      if (n > 1)
        fail(Rule::TableSlots, slot->path(),
             "slot " + slot->path() + " holds " + engine::text::fromInt(n) + " goods: " + in);
    }
  }
}

void ShopWatch::checkBikesAndStands() {
  const std::vector<game::Paddock*> stands = world_.findComponents<game::Paddock>();
  std::vector<game::ServiceJob*> bikes;
  // A bike marked for removal is left out, as it is about to give up its place.
  for (game::ServiceJob* job : world_.findComponents<game::ServiceJob>())
    if (!job->gameObject().removalRequested()) bikes.push_back(job);
  if (bikes.size() > stands.size()) {
    std::string list;
    for (const game::ServiceJob* b : bikes)
      list += (list.empty() ? "" : ", ") + label(b->gameObject()) + " at " + where(b->transform().position());
    fail(Rule::BikesAndStands, "count",
         engine::text::fromInt(static_cast<long long>(bikes.size())) + " bikes for " +
             engine::text::fromInt(static_cast<long long>(stands.size())) + " stands: " + list);
  }
  // Bikes are matched to stands by where they are, not by chosenPaddock. jobDone is read afresh,
  // without the memory followBikes keeps, so a bike counting down for a second part is waiting
  // again.
  for (const game::Paddock* stand : stands) {
    std::string on;
    int waiting = 0, done = 0;
    for (const game::ServiceJob* b : bikes) {
      if (flat(b->transform().position(), stand->transform().position()) >= kOnStand) continue;
      const engine::GameObject* own = b->chosenPaddock();
      (jobDone(*b) ? done : waiting) += 1;
      on += (on.empty() ? "" : ", ") + label(b->gameObject()) + " (" + (jobDone(*b) ? "job done" : "job not done") +
            ", sent to " + (own ? own->path() : std::string("no stand")) + ")";
    }
    // A finished job frees its stand five seconds before the bike leaves it, so the next
    // customer may roll in beside it: counted, not a pile-up.
    if (waiting == 1 && done > 0) {
      const std::string key = stand->gameObject().path();
      // An overlap seen at three checks running counts once: the key is looked up in this round
      // and the last, as in fail.
      if (!handovers_.now.count(key) && !handovers_.before.count(key)) ++handoverOverlaps_;
      handovers_.now.insert(key);
    }
    // Finished bikes alone make no pile-up, but they are listed and included in the number shown.
    if (waiting > 1)
      fail(Rule::BikesAndStands, stand->gameObject().path(),
           "stand " + stand->gameObject().path() + " has " + engine::text::fromInt(waiting + done) + " bikes on it: " + on);
  }
}

void ShopWatch::checkStandstill() {
  const engine::GameObject* cashier = world_.findWithTag("Cashier");
  // Measures from the anchor, not from the previous position: creeping about within 0.5 m of it is
  // still standing. Leaving that circle or being at the goal restarts the minute. The call itself
  // moves the anchor, so it has to be made at each check, not only when a report is due.
  auto still = [&](Tracked& w, engine::Vec3 at, bool atGoal) {
    if (atGoal || flat(at, w.anchor) > kStillRadius) {
      w.anchor = at;
      w.stillSince = now();
      return false;
    }
    return now() - w.stillSince > kStandstillLimit;
  };
  for (auto& [order, w] : shoppers_) {
    const engine::GameObject* g = w.object.get();
    if (!g) continue;
    const game::CustomerAI* c = g->getComponent<game::CustomerAI>();
    const engine::Vec3 at = g->transform().position();
    // A shopper's every resting place is a short stop: taking a good, or paying within ten
    // seconds at the cashier spot. A minute in one place means it is stuck.
    if (!c || !still(w, at, false)) continue;
    std::string state;
    if (carriesGood(*c)) {
      state = "carrying a good, ";
      state += cashier ? num(flat(at, cashier->transform().position())) + " m from the cashier spot" : "no cashier spot";
    } else if (const game::Table* t = c->selectedTable.get()) {
      // Falls back to the shopper's own position when MySelf refers to nothing.
      const engine::GameObject* body = c->MySelf.get();
      const engine::Vec3 from = body ? body->transform().position() : at;
      state = "empty-handed, its table " + t->gameObject().path() + " (" +
              engine::text::fromInt(static_cast<long long>(t->storedItems.size())) + " goods) " +
              num(engine::distance(from, t->transform().position())) + " m from its body point";
    } else {
      state = "empty-handed, no table chosen";
    }
    fail(Rule::Standstill, w.label,
         "shopper " + w.label + " has stood still at " + where(at) + " since " + clock(w.stillSince) + ", " + state);
  }
  for (auto& [order, w] : bikes_) {
    const engine::GameObject* g = w.object.get();
    if (!g) continue;
    const game::ServiceJob* job = g->getComponent<game::ServiceJob>();
    const engine::GameObject* stand = job ? job->chosenPaddock() : nullptr;
    const engine::Vec3 at = g->transform().position();
    // Parked on its own stand the bike is where it wants to be, however long it waits.
    const bool parked = stand && flat(at, stand->transform().position()) < kOnStand;
    if (!job || !still(w, at, parked)) continue;
    const std::string goal = stand ? num(flat(at, stand->transform().position())) + " m from its stand " + stand->path()
                                   : std::string("without a stand");
    fail(Rule::Standstill, w.label,
         "bike " + w.label + " has stood still at " + where(at) + " since " + clock(w.stillSince) + ", " + goal);
  }
}

// Starting at a height of 0.05 the limit is -0.45, so -0.4 passes and -3 fails. The key is
// constant, so the frames of one fall form a single occurrence.
void ShopWatch::checkFloor() {
  const game::Magnet* m = game::Magnet::instance.get();
  const engine::GameObject* player = m ? &m->gameObject() : world_.findWithTag("Player");
  if (!player) return;
  const engine::Vec3 at = player->transform().position();
  if (at.y < floorY_ - kBelowFloor)
    fail(Rule::Floor, "player", "the player " + player->path() + " is below the floor at " + where(at));
}

void ShopWatch::checkCashierList() {
  for (const game::Kasir* kasir : world_.findComponents<game::Kasir>()) {
    size_t dead = 0;
    for (const engine::Ref<game::CustomerAI>& c : kasir->customersInKasir)
      if (!c.get()) ++dead;
    if (dead == 0) continue;
    const std::string name = kasir->gameObject().path();
    // Strictly greater, so the time kept is when the worst count was first reached.
    if (dead > worstCashierList_) {
      worstCashierList_ = dead;
      worstCashierAt_ = clock(now());
    }
    fail(Rule::CashierList, name,
         "the cashier " + name + " lists " + engine::text::fromInt(static_cast<long long>(dead)) +
             " removed shopper(s) among " +
             engine::text::fromInt(static_cast<long long>(kasir->customersInKasir.size())));
  }
}

void ShopWatch::checkHands() {
  const game::Magnet* m = game::Magnet::instance.get();
  const engine::GameObject* anchor = m ? m->player.get() : nullptr;
  if (!anchor) return;
  auto carried = [&](const engine::GameObject* g) {
    return std::any_of(m->itemsInStack.begin(), m->itemsInStack.end(),
                       [g](const engine::ObjectRef& r) { return r.get() == g; });
  };
  // A child of the anchor passes for a good if it carries a real tag; plain helper objects are
  // left out.
  for (const engine::GameObject* g : anchor->children())
    if (!g->removalRequested() && !g->tag().empty() && g->tag() != game::Magnet::UNTAGGED_TAG && !carried(g))
      fail(Rule::Hands, g->path(),
           "the good " + g->path() + " rides on " + anchor->path() + " at " + where(g->transform().position()) +
               " but is not in the stack");

  std::set<const engine::GameObject*> inReach;
  // With goods in the stack inReach stays empty, so once the hands are free a pickup must again be
  // found at two checks running before it is reported.
  if (m->itemsInStack.empty() && !m->moneyTags.empty()) {
    for (const engine::GameObject* p : world_.findAllWithTag(m->moneyTags)) {
      // A pickup on its way out or still moved by a tween is not lying there.
      if (p->removalRequested() || engine::tween::isTweening(*p)) continue;
      if (engine::distance(p->transform().position(), m->reachOrigin()) > game::Magnet::kMoneyPickupDistance) continue;
      inReach.insert(p);
      if (inReachBefore_.count(p))
        fail(Rule::Hands, p->path() + "@" + where(p->transform().position()),
             "the money pickup " + p->path() + " at " + where(p->transform().position()) +
                 " has lain within the empty hands' reach for a whole second");
    }
  }
  // These pointers are only compared at the next check, never followed, as a pickup may be gone by
  // then.
  inReachBefore_ = std::move(inReach);
}

// The summary line bypasses fail, so it counts as no break and may go beyond kMessagesKept. A
// second call would add it again.
void ShopWatch::finish() {
  closeBlocks();
  if (worstCashierList_ > 0) {
    std::vector<std::string>& m = rules_[index(Rule::CashierList)].messages;
    m.push_back("at most " + engine::text::fromInt(static_cast<long long>(worstCashierList_)) +
                " removed shoppers listed at once, at " + worstCashierAt_);
  }
}

// Blocks of 0 and 8 coins read "[0 8]". Only closed blocks appear, so finish comes first.
std::string ShopWatch::census() const {
  std::string blocks;
  for (int b : blocks_) blocks += (blocks.empty() ? "" : " ") + engine::text::fromInt(b);
  return "shoppers seen " + engine::text::fromInt(shoppersSeen_) + ", payments at the counter " +
         engine::text::fromInt(paidAtCounter_) + ", bikes seen " + engine::text::fromInt(bikesSeen_) +
         ", services paid " + engine::text::fromInt(servicesPaid_) + ", newcomers beside a finished bike on its stand " +
         engine::text::fromInt(handoverOverlaps_) + ", earnings per 10 min [" + blocks + "]";
}

}  // namespace soak
