/*
 * Builds the figures of a run from three sources: the balance in the prefs, the captured log lines
 * and the tagged pickups in the world. Each step compares the balance with the last settled one,
 * adds a rise to the total and to the current time block, then reads and clears the log capture
 * and looks for new payments. Purchases and abandoned targets are not detected here; the caller
 * reports them. The summary turns the counters into three lines of text.
 */
#include "app/autoplay/tally.h"

#include <algorithm>

#include "app/autoplay/walker.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"

namespace app {

namespace {
// A shopper's payment drops its pickup exactly on the drop point; a service bike parked
// elsewhere drops its own, which must not count as shoppers.
constexpr float kAtDropPoint = 0.3f;

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// The last two initialisers rely on the members' declaration order: moneyAtStart_ is read from the
// prefs before moneySettled_ copies it.
Tally::Tally(engine::World& world)
    : world_(world), startedAt_(world.time().time), moneyAtStart_(money()), moneySettled_(moneyAtStart_) {}

int Tally::money() const { return engine::Prefs::getInt(game::keys::PlayerMoney, game::keys::PlayerMoneyFallback); }

void Tally::step() {
  // Between two steps only the game moves the balance; a rise is money earned.
  const int now = money();
  const double into = world_.time().time - startedAt_;
  // The tiny subtraction puts a step exactly on a boundary into the block that ends there: 600 s
  // gives block 0, 601 s gives block 1.
  const size_t block = static_cast<size_t>(std::max(0.0, into - 1e-9) / kBlockSeconds);
  // Blocks that passed without a step are filled with 0, so an index always matches its time span.
  if (blocks_.size() < block + 1) blocks_.resize(block + 1, 0);
  if (now > moneySettled_) {
    earnings_ += now - moneySettled_;
    blocks_[block] += now - moneySettled_;
  }
  // The baseline follows a fall too: from 500 to 450 to 480 counts 30 as earned.
  moneySettled_ = now;
  for (const engine::LogLine& line : log_.lines()) {
    if (line.level == engine::LogLevel::Error) ++errors_;
    if (startsWith(line.text, "Item placed on table: ")) ++goodsPlaced_;
    else if (line.text == "Motor serviced successfully!") ++servicesDone_;
    else if (startsWith(line.text, "Player received ")) {
      // "Player received N money. Total money: M"
      const std::string rest = line.text.substr(16);
      // For "Player received 25 money." the rest starts at "25", and the cut at the first space
      // leaves just the number; text that does not parse adds 0.
      coinsBanked_ += engine::text::parseInt(rest.substr(0, rest.find(' '))).value_or(0);
    }
  }
  // Only this capture is emptied; the run would otherwise keep every line of every frame.
  log_.clear();
  countPayments();
}

void Tally::countPayments() {
  const game::GameManagers* manager = game::GameManagers::instance.get();
  const game::Magnet* magnet = game::Magnet::instance.get();
  if (!manager || !magnet || magnet->moneyTags.empty()) return;
  const engine::GameObject* drop = manager->moneyDropLocation.get();
  if (!drop) return;
  // References whose object is gone are dropped first, which keeps the list from growing all run.
  std::erase_if(seenPickups_, [](const engine::ObjectRef& r) { return !r.get(); });
  for (engine::GameObject* pickup : world_.findAllWithTag(magnet->moneyTags)) {
    const bool seen = std::any_of(seenPickups_.begin(), seenPickups_.end(),
                                  [pickup](const engine::ObjectRef& r) { return r.get() == pickup; });
    if (seen) continue;
    // Remembered before the distance test, so a pickup is judged only once, by where it lies when
    // first seen.
    seenPickups_.emplace_back(pickup);
    if (Walker::flatDistance(pickup->transform().position(), drop->transform().position()) < kAtDropPoint)
      ++shoppersPaid_;
  }
}

void Tally::countPurchase(const Purchase& p) {
  spent_ += p.price;
  switch (p.kind) {
    case Purchase::Kind::Carry: ++carryBought_; break;
    case Purchase::Kind::Run: ++runBought_; break;
    case Purchase::Kind::Area: areas_.push_back(p.level); break;
    case Purchase::Kind::Banner: bannerBought_ = true; break;
  }
}

std::vector<std::string> Tally::summary() const {
  using engine::text::fromInt;
  const double seconds = world_.time().time - startedAt_;
  std::vector<std::string> out;
  // Adding 0.5 before the cast rounds to the nearest second: 89.6 becomes 90.
  out.push_back("Autoplay: " + fromInt(static_cast<long long>(seconds + 0.5)) + " s, uang " + fromInt(moneyAtStart_) +
                " -> " + fromInt(money()) + ", barang diletakkan " + fromInt(goodsPlaced_) + ", pembeli membayar " +
                fromInt(shoppersPaid_) + ", servis selesai " + fromInt(servicesDone_) + ", tempat dibeli " +
                fromInt(areasBought()) + ", skill dibeli " + fromInt(skillsBought()) + ", pendapatan " +
                fromInt(earnings_));
  std::string areas;
  for (int a : areas_) areas += (areas.empty() ? "" : " ") + fromInt(a);
  out.push_back("Autoplay: koin dipungut " + fromInt(coinsBanked_) + ", belanja " + fromInt(spent_) + " (bawa +" +
                fromInt(carryBought_) + ", lari +" + fromInt(runBought_) + ", tempat [" + areas + "], spanduk " +
                (bannerBought_ ? "ya" : "tidak") + "), tujuan ditinggalkan " + fromInt(stuck_) +
                ", galat tercatat " + fromInt(errors_));
  std::string blocks;
  for (int b : blocks_) blocks += (blocks.empty() ? "" : " ") + fromInt(b);
  out.push_back("Autoplay: pendapatan per 10 menit: " + (blocks.empty() ? std::string("0") : blocks));
  return out;
}

}  // namespace app
