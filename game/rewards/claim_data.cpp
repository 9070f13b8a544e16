// Saving and loading the free-coins claim data, with the time the app was away.
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/local_time.h"
#include "game/core/keys.h"
#include "game/rewards/ads_manager.h"

namespace game {

void AdsManager::LoadClaimData() {
  claimCount = engine::Prefs::getInt(keys::ClaimCount, 0);
  claimTimer = engine::Prefs::getFloat(keys::ClaimTimer, 0);
  const std::string lastExit = engine::Prefs::getString(keys::LastExitTime, nullptr);
  if (!lastExit.empty()) {
    if (std::optional<double> then = engine::LocalTime::parse(lastExit)) {
      // A clock set back gives a negative time away and so a longer rest, as on the device
      // that wrote it.
      const double away = (engine::LocalTime::nowMillis() - *then) / 1000.0;
      claimTimer = static_cast<float>(claimTimer - away);
      if (claimTimer <= 0) {
        claimTimer = 0;
        if (claimCount >= claimLimit) claimCount = 0;
      }
    } else {
      // Written in another language, or damaged: the rest keeps what was saved.
      engine::log::warning("LastExitTime \"" + lastExit +
                           "\" is not a date and time of this device's language; the free-coins rest keeps its saved time.");
    }
  }
  updateClaimUI();
}

void AdsManager::SaveClaimData() {
  engine::Prefs::setInt(keys::ClaimCount, claimCount);
  engine::Prefs::setFloat(keys::ClaimTimer, claimTimer);
  engine::Prefs::setString(keys::LastExitTime, engine::LocalTime::format(engine::LocalTime::nowMillis()));
  engine::Prefs::flush();
}

}  // namespace game
