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

Tally::Tally(engine::World& world)
    : world_(world), startedAt_(world.time().time), moneyAtStart_(money()) {}

int Tally::money() const { return engine::Prefs::getInt(game::keys::PlayerMoney, game::keys::PlayerMoneyFallback); }

void Tally::step() {
  for (const engine::LogLine& line : log_.lines()) {
    if (line.level == engine::LogLevel::Error) ++errors_;
    if (startsWith(line.text, "Item placed on table: ")) ++goodsPlaced_;
    else if (line.text == "Motor serviced successfully!") ++servicesDone_;
    else if (startsWith(line.text, "Player received ")) {
      // "Player received N money. Total money: M"
      const std::string rest = line.text.substr(16);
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
  std::erase_if(seenPickups_, [](const engine::ObjectRef& r) { return !r.get(); });
  for (engine::GameObject* pickup : world_.findAllWithTag(magnet->moneyTags)) {
    const bool seen = std::any_of(seenPickups_.begin(), seenPickups_.end(),
                                  [pickup](const engine::ObjectRef& r) { return r.get() == pickup; });
    if (seen) continue;
    seenPickups_.emplace_back(pickup);
    if (Walker::flatDistance(pickup->transform().position(), drop->transform().position()) < kAtDropPoint)
      ++shoppersPaid_;
  }
}

std::vector<std::string> Tally::summary() const {
  const double seconds = world_.time().time - startedAt_;
  std::vector<std::string> out;
  out.push_back("Autoplay: " + engine::text::fromInt(static_cast<long long>(seconds + 0.5)) + " s, uang " +
                engine::text::fromInt(moneyAtStart_) + " -> " + engine::text::fromInt(money()) +
                ", barang diletakkan " + engine::text::fromInt(goodsPlaced_) + ", pembeli membayar " +
                engine::text::fromInt(shoppersPaid_) + ", servis selesai " + engine::text::fromInt(servicesDone_));
  out.push_back("Autoplay: koin dipungut " + engine::text::fromInt(coinsBanked_) + ", tujuan ditinggalkan " +
                engine::text::fromInt(stuck_) + ", galat tercatat " + engine::text::fromInt(errors_));
  return out;
}

}  // namespace app
