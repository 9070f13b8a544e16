#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <limits>

#include "app/autoplay/pickup_spot.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/service/service_job.h"
#include "game/shopfloor/table.h"
#include "game/shopfloor/table_spawn.h"

namespace app {

namespace {
// Seconds a given-up target is left alone before it is tried again.
constexpr double kAvoidSeconds = 8.0;
// Longest stay at one restock point waiting for goods to show up.
constexpr double kFetchSeconds = 20.0;
// Longest stay at the counter before the rest of the shop gets a look.
constexpr double kCounterSeconds = 20.0;
// With nobody at the counter for this long the player moves on.
constexpr double kCounterQuiet = 1.0;
// After walking into something the player steps this far back, so the next walk-in is a
// fresh touch.
constexpr float kBackOff = 1.8f;
// Goods fly into their slots for about a second; the player waits for them to land.
constexpr double kSettleSeconds = 1.1;
// Any single goal ends after this long, whatever it waits for.
constexpr double kGoalSeconds = 30.0;
// Money pickups this close together are one payment (a bike's pile lies within 0.5 m of
// its centre).
constexpr float kPileReach = 1.0f;
// Standing on a buy spot this long without an offer: step off and on again.
constexpr double kOfferWait = 2.0;

// The middle of the pickups lying within kPileReach of `pickup` (itself included).
engine::Vec3 pileCentre(const std::vector<engine::GameObject*>& money, const engine::GameObject& pickup) {
  const engine::Vec3 at = pickup.transform().position();
  engine::Vec3 sum{};
  int n = 0;
  for (const engine::GameObject* m : money) {
    const engine::Vec3 p = m->transform().position();
    if (Walker::flatDistance(p, at) >= kPileReach) continue;
    sum = sum + p;
    ++n;
  }
  return n > 0 ? sum * (1.0f / static_cast<float>(n)) : at;
}

template <class T>
T* nearest(const std::vector<T*>& list, engine::Vec3 from, auto position) {
  T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (T* item : list) {
    const float d = Walker::flatDistance(position(*item), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
}
}  // namespace

Autoplay::Autoplay(engine::World& world)
    : world_(world), view_(world), shopping_(world), walker_(world), tally_(world) {}

Autoplay::~Autoplay() { walker_.stop(); }

double Autoplay::elapsed() const { return world_.time().time - goalStarted_; }

size_t Autoplay::carried() const {
  const game::Magnet* m = view_.magnet();
  return m ? m->itemsInStack.size() : 0;
}

bool Autoplay::avoided(const engine::GameObject* target) const {
  const double now = world_.time().time;
  return std::any_of(avoid_.begin(), avoid_.end(), [&](const auto& a) {
    return a.first.get() == target && a.second > now;
  });
}

void Autoplay::begin(Goal goal, engine::GameObject* target, const std::string& tag) {
  goal_ = goal;
  target_ = target;
  tag_ = tag;
  goalStarted_ = world_.time().time;
  carriedAtStart_ = carried();
  arrived_ = false;
  quietSince_ = -1;
  walker_.reset();
}

void Autoplay::giveUp(double seconds) {
  tally_.countStuck();
  const double until = world_.time().time + seconds;
  if (engine::GameObject* t = target_.get()) {
    avoid_.emplace_back(t, until);
    // A payment lies in a small pile: what keeps the player from one pickup keeps it from
    // all of them.
    if (goal_ == Goal::Money)
      for (engine::GameObject* m : view_.moneyOnFloor())
        if (m != t && Walker::flatDistance(m->transform().position(), t->transform().position()) < kPileReach)
          avoid_.emplace_back(m, until);
  } else if (goal_ == Goal::Counter) {
    counterAvoidedUntil_ = until;
  }
}

void Autoplay::backOff(engine::Vec3 from, engine::Vec3 player) {
  engine::Vec3 away{player.x - from.x, 0, player.z - from.z};
  const float len = Walker::flatDistance(away, {});
  away = len > 1e-3f ? away * (kBackOff / len) : engine::Vec3{0, 0, -kBackOff};
  const engine::ObjectRef keep = target_;
  begin(Goal::Back, keep.get());
  walker_.walkTo(player + away, 0.3f);
}

void Autoplay::step() {
  tally_.step();
  std::erase_if(avoid_, [&](const auto& a) { return !a.first.get() || a.second <= world_.time().time; });
  const engine::GameObject* player = view_.player();
  if (!player) {
    walker_.stop();
    tally_.settle();
    return;
  }
  if (engine::GameObject* button = view_.openButton()) {
    // The finger goes to the button first; the shop has to be open before anyone comes.
    button->getComponent<engine::ui::Button>()->click();
  }
  shop();
  if (goal_ == Goal::None) decide(*player);
  act(*player);
  tally_.settle();
}

void Autoplay::shop() {
  const std::optional<Purchase> want = shopping_.next();
  // Areas are bought on foot (see decideBuy); the rest with a tap wherever the player is.
  if (!want || want->kind == Purchase::Kind::Area || !shopping_.affordable(*want)) return;
  if (world_.time().time < panelRetryAt_) return;
  if (shopping_.buyAtPanel(*want)) tally_.countPurchase(*want);
  else panelRetryAt_ = world_.time().time + kAvoidSeconds;
}

bool Autoplay::decideBuy() {
  const std::optional<Purchase> want = shopping_.next();
  if (!want || want->kind != Purchase::Kind::Area || !shopping_.affordable(*want)) return false;
  engine::GameObject* spot = shopping_.spotOf(want->level);
  if (!spot || avoided(spot)) return false;
  begin(Goal::Buy, spot);
  buying_ = *want;
  onSpotSince_ = -1;
  return true;
}

bool Autoplay::actBuy(const engine::GameObject& player) {
  engine::GameObject* spot = target_.get();
  if (shopping_.made(buying_) || !shopping_.affordable(buying_) || !spot) return false;
  walker_.walkTo(spot->transform().position(), 0.3f);
  const Walker::State s = walker_.step(player);
  const double now = world_.time().time;
  if (s == Walker::State::Stuck) {
    giveUp(kAvoidSeconds);
    return false;
  }
  if (s == Walker::State::Arrived && onSpotSince_ < 0) onSpotSince_ = now;
  if (onSpotSince_ < 0) return true;
  // The offer buys the area last stepped on; tap only while that is this one.
  engine::ui::Button* offer = shopping_.offerButton();
  const int steppedOn = engine::Prefs::getInt(game::keys::IDTempats, 0);
  if (offer && steppedOn == buying_.level) {
    offer->click();
    if (shopping_.made(buying_)) tally_.countPurchase(buying_);
    else giveUp(kAvoidSeconds);
    return false;
  }
  // The offer comes on stepping onto the spot; a player already standing there when the
  // money came in steps off and on again.
  if (now - onSpotSince_ > kOfferWait) {
    giveUp(kAvoidSeconds);
    backOff(spot->transform().position(), player.transform().position());
  }
  return true;
}

void Autoplay::decide(const engine::GameObject& player) {
  const bool counterCalls = view_.shoppersAtCounter() > 0 && counterAvoidedUntil_ <= world_.time().time;
  if (!counterCalls && decideBuy()) return;
  const game::Magnet* magnet = view_.magnet();
  const size_t n = carried();
  const bool done = n > 0 && magnet ? decideCarrying(player, magnet->pickedItemTag(), n) : decideEmpty(player);
  if (done) return;
  // Nothing to do: wait at the counter, where the next shopper will want the player.
  begin(Goal::Counter, nullptr);
}

bool Autoplay::decideCarrying(const engine::GameObject& player, const std::string& tag, size_t n) {
  const engine::Vec3 at = player.transform().position();
  auto where = [](const engine::GameObject& g) { return g.transform().position(); };
  // Only the top of the stack goes to a bike, so it has to be the part the bike asks for.
  const std::string top = view_.topPartNumber();
  std::vector<engine::GameObject*> bikes;
  for (const WaitingBike& b : view_.waitingBikes())
    if (b.goodsTag == tag && !top.empty() && b.partNumber == top && !avoided(b.bike)) bikes.push_back(b.bike);
  if (engine::GameObject* bike = nearest(bikes, at, where)) {
    begin(Goal::Serve, bike, tag);
    return true;
  }
  std::vector<engine::GameObject*> tables;
  for (game::Table* t : view_.tablesWithRoom(tag))
    if (!avoided(&t->gameObject())) tables.push_back(&t->gameObject());
  // A stack short of the capacity is topped up first when goods lie ready.
  if (static_cast<int>(n) < view_.capacityFor(tag)) {
    std::vector<engine::GameObject*> points;
    for (game::TableSpawn* p : view_.restocksOf(tag))
      if (view_.goodsReady(*p) > 0 && !avoided(&p->gameObject())) points.push_back(&p->gameObject());
    if (engine::GameObject* point = nearest(points, at, where)) {
      begin(Goal::Fetch, point, tag);
      return true;
    }
  }
  if (engine::GameObject* table = nearest(tables, at, where)) {
    begin(Goal::Deliver, table, tag);
    return true;
  }
  return false;
}

bool Autoplay::decideEmpty(const engine::GameObject& player) {
  const engine::Vec3 at = player.transform().position();
  auto where = [](const engine::GameObject& g) { return g.transform().position(); };
  if (view_.shoppersAtCounter() > 0 && counterAvoidedUntil_ <= world_.time().time) {
    begin(Goal::Counter, nullptr);
    return true;
  }
  if (decideMoney(player)) return true;
  // Kinds wanted, most urgent first: a bike's part, then goods for a table with room.
  std::vector<std::string> forBikes, forTables;
  for (const WaitingBike& b : view_.waitingBikes())
    if (!b.goodsTag.empty() && !avoided(b.bike)) forBikes.push_back(b.goodsTag);
  // The emptiest table first, so every kind gets its turn on the floor.
  std::vector<game::Table*> tables = view_.tablesWithRoom();
  std::stable_sort(tables.begin(), tables.end(), [](const game::Table* a, const game::Table* b) {
    return a->GetAvailablePositionCount(*a) > b->GetAvailablePositionCount(*b);
  });
  for (game::Table* t : tables)
    if (!avoided(&t->gameObject())) forTables.push_back(t->requiredItemTag);
  // Bikes and tables take turns: with every stand busy the bikes alone would keep the
  // player from stocking the shop.
  std::vector<std::string> wanted = tablesNext_ ? forTables : forBikes;
  const std::vector<std::string>& then = tablesNext_ ? forBikes : forTables;
  wanted.insert(wanted.end(), then.begin(), then.end());
  for (const std::string& tag : wanted) {
    if (view_.capacityFor(tag) < 1) continue;
    std::vector<engine::GameObject*> points;
    for (game::TableSpawn* p : view_.restocksOf(tag))
      if (view_.goodsReady(*p) > 0 && !avoided(&p->gameObject())) points.push_back(&p->gameObject());
    if (engine::GameObject* point = nearest(points, at, where)) {
      begin(Goal::Fetch, point, tag);
      tablesNext_ = !tablesNext_;
      return true;
    }
  }
  return false;
}

bool Autoplay::decideMoney(const engine::GameObject& player) {
  const game::Magnet* magnet = view_.magnet();
  if (!magnet) return false;
  const engine::Vec3 at = player.transform().position();
  const std::vector<engine::GameObject*> floor = view_.moneyOnFloor();
  std::vector<engine::GameObject*> money;
  for (engine::GameObject* m : floor)
    if (!avoided(m)) money.push_back(m);
  std::sort(money.begin(), money.end(), [&](const engine::GameObject* a, const engine::GameObject* b) {
    return Walker::flatDistance(a->transform().position(), at) < Walker::flatDistance(b->transform().position(), at);
  });
  // The nearest pickup some free spot reaches; one under a parked bike's far end waits
  // until the bike has gone.
  for (engine::GameObject* pickup : money) {
    const engine::Vec3 p = pickup->transform().position();
    std::optional<engine::Vec3> spot;
    // From over the middle of its pile the whole payment comes at once.
    if (const auto middle = standingSpotFor(world_, *magnet, player, pileCentre(floor, *pickup))) {
      const engine::Vec3 hands = *middle + (magnet->reachOrigin() - at);
      if (Walker::flatDistance(hands, p) <= flatReach(*magnet, p)) spot = middle;
    }
    if (!spot) spot = standingSpotFor(world_, *magnet, player, p);
    if (!spot) continue;
    begin(Goal::Money, pickup);
    moneySpot_ = *spot;
    return true;
  }
  return false;
}

void Autoplay::act(const engine::GameObject& player) {
  const engine::Vec3 at = player.transform().position();
  engine::GameObject* target = target_.get();
  const bool needsTarget = goal_ == Goal::Fetch || goal_ == Goal::Deliver || goal_ == Goal::Money ||
                           goal_ == Goal::Serve || goal_ == Goal::Buy;
  if ((needsTarget && !target) || elapsed() > kGoalSeconds) {
    walker_.stop();
    goal_ = Goal::None;
    return;
  }
  switch (goal_) {
    case Goal::None:
      walker_.stop();
      return;
    case Goal::Fetch: {
      const game::TableSpawn* point = target->getComponent<game::TableSpawn>();
      const size_t n = carried();
      const bool full = point && static_cast<int>(n) >= view_.capacityFor(tag_);
      // Goods of another kind picked up on the way decide the next goal instead.
      const bool otherKind = n > 0 && view_.magnet() && view_.magnet()->pickedItemTag() != tag_;
      if (full || otherKind || !point || elapsed() > kFetchSeconds) break;
      walker_.walkTo(target->transform().position(), 0.6f);
      const Walker::State s = walker_.step(player);
      if (s == Walker::State::Stuck) {
        giveUp(kAvoidSeconds);
        break;
      }
      if (s == Walker::State::Arrived) arrived_ = true;
      // At the point: wait for goods still to come only while something is carried or
      // goods lie there that the stack has not pulled in yet.
      if (arrived_ && view_.goodsReady(*point) == 0 && n > 0) break;
      if (arrived_ && view_.goodsReady(*point) == 0 && elapsed() > 2.0) break;
      return;
    }
    case Goal::Deliver:
    case Goal::Serve: {
      if (carried() < carriedAtStart_ || carried() == 0) {
        walker_.stop();
        begin(Goal::Settle, nullptr);
        return;
      }
      walker_.walkTo(target->transform().position(), 0.05f);
      if (walker_.step(player) != Walker::State::Walking) {
        giveUp(kAvoidSeconds);
        backOff(target->transform().position(), at);
      }
      return;
    }
    case Goal::Money: {
      const game::Magnet* m = view_.magnet();
      const auto list = view_.moneyOnFloor();
      if (carried() > 0 || std::find(list.begin(), list.end(), target) == list.end() || !m) break;
      // The carry stack reaches for money from its reach point, a little ahead of the feet
      // (not from where the stack rides, which is above the head): the feet go to the spot
      // chosen for it (see pickup_spot.h).
      walker_.walkTo(moneySpot_, 0.2f);
      const Walker::State s = walker_.step(player);
      if (s == Walker::State::Stuck) giveUp(kAvoidSeconds);
      if (s == Walker::State::Walking) return;
      // Standing on it and it is still there: the carry stack will not take it.
      if (s == Walker::State::Arrived && elapsed() < 3.0) return;
      if (s == Walker::State::Arrived) giveUp(kAvoidSeconds);
      break;
    }
    case Goal::Counter: {
      walker_.walkTo(view_.counterSpot(), 0.3f);
      const Walker::State s = walker_.step(player);
      if (s == Walker::State::Stuck) {
        giveUp(kAvoidSeconds);
        break;
      }
      if (s == Walker::State::Arrived) arrived_ = true;
      if (!arrived_) return;
      const double now = world_.time().time;
      if (view_.shoppersAtCounter() > 0) quietSince_ = -1;
      else if (quietSince_ < 0) quietSince_ = now;
      if (elapsed() > kCounterSeconds) {
        counterAvoidedUntil_ = now + kAvoidSeconds;
        break;
      }
      if (quietSince_ >= 0 && now - quietSince_ > kCounterQuiet) break;
      return;
    }
    case Goal::Back: {
      const Walker::State s = walker_.step(player);
      if (s == Walker::State::Walking && elapsed() < 2.0) return;
      break;
    }
    case Goal::Buy:
      if (actBuy(player)) return;
      break;
    case Goal::Settle:
      walker_.stop();
      if (elapsed() < kSettleSeconds) return;
      // Step away from what was just touched, so touching it again counts.
      break;
  }
  walker_.stop();
  goal_ = Goal::None;
}

}  // namespace app
