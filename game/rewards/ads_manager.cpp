/*
 * Keeps a claim count and a cooldown timer that together decide whether a rewarded advertisement
 * may be shown. A press goes through RewardAds to the advertising service, whose answer comes back
 * later in CompleteMethod; that pays the coins, counts the claim and starts the cooldown at the
 * limit. The frame update lowers the timer and switches between the two labels. Claim data is
 * loaded on creation and resume, and saved after each paid claim, on pause, on quit and on
 * destruction.
 */
#include "game/rewards/ads_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/services/advertising.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/scene_change.h"
#include "game/rewards/free_coins_text.h"

namespace game {

engine::Ref<AdsManager> AdsManager::instance;

void AdsManager::awake() {
  instance = this;
  engine::Advertising::of(world()).initialise();
  LoadClaimData();
  updateClaimUI();
}

bool AdsManager::labelsPresent() {
  if (claimStatusText && claimCooldownText) return true;
  // Reported once: the cooldown must still run without its labels, and a missing label
  // must not fail every frame.
  if (!labelsReported_) {
    engine::log::warning("AdsManager: claimStatusText and claimCooldownText need a label each.");
    labelsReported_ = true;
  }
  return false;
}

// Shows one label at a time: the remaining time while the timer is above zero, otherwise the offer
// line. The timer is lowered before the label check, and its last step may leave it slightly below
// zero.
void AdsManager::update() {
  if (claimTimer > 0) {
    claimTimer -= world().time().deltaTime;
    if (!labelsPresent()) return;
    updateCooldownText();
    claimStatusText->gameObject().setActive(false);
    claimCooldownText->gameObject().setActive(true);
  } else {
    if (!labelsPresent()) return;
    claimCooldownText->gameObject().setActive(false);
    claimStatusText->gameObject().setActive(true);
    claimStatusText->text = claimCount < claimLimit ? freecoins::kOpenText : freecoins::kClosedText;
  }
}

// Sets the texts only; which label is visible is decided in update.
void AdsManager::updateClaimUI() {
  if (!labelsPresent()) return;
  if (claimCount < claimLimit) {
    claimStatusText->text = freecoins::kOpenText;
    claimCooldownText->text.clear();
  } else {
    claimStatusText->text = freecoins::kClosedText;
    updateCooldownText();
  }
}

void AdsManager::updateCooldownText() {
  if (labelsPresent()) claimCooldownText->text = freecoins::remainingTime(claimTimer);
}

void AdsManager::onApplicationPause(bool paused) {
  if (paused) SaveClaimData();
  else LoadClaimData();
}

void AdsManager::onApplicationQuit() { SaveClaimData(); }

void AdsManager::onDestroy() {
  // Only the manager that ran its creation handler holds real claim data.
  if (instance.rawPointer() == this) SaveClaimData();
}

void AdsManager::RewardAds() {
  if (claimCount >= claimLimit) {
    // A full count is cleared here, on the press after the timer has run out, because update
    // lowers only the timer.
    if (claimTimer <= 0) {
      claimCount = 0;
      claimTimer = 0;
    } else {
      // Rounded up, so 0.2 seconds left is passed on as 1 and not 0.
      engine::log::info(freecoins::limitLine(std::ceil(claimTimer)));
      return;
    }
  }
  // The answer may arrive after this component is gone; the reference then gives null and the
  // answer is dropped, with no coins paid and no claim counted.
  engine::Ref<AdsManager> self(this);
  engine::Advertising::of(world()).showRewarded([self](bool completed) {
    if (AdsManager* m = self.get()) m->CompleteMethod(completed);
  });
}

void AdsManager::CompleteMethod(bool completed) {
  if (!completed) {
    engine::log::info("No Reward Received");
    return;
  }
  claimCount += 1;
  Rewards(rewardCoins);
  engine::log::info("Rewarded: " + std::to_string(rewardCoins) + " coins");
  // With a limit of 3, the third completed advertisement raises the count from 2 to 3 and sets the
  // timer to 3600 seconds.
  if (claimCount >= claimLimit) {
    claimTimer = claimCooldown;
    const std::string line = freecoins::limitLine(claimCooldown);
    // Stands only until the next update, which writes the remaining time over it.
    if (claimCooldownText) claimCooldownText->text = line;
    engine::log::info(line);
  }
  // The coins were written out at once; the claim that paid them must be too, or closing
  // the app the hard way would hand the claim back.
  SaveClaimData();
}

void AdsManager::showInterstitial() {
  engine::Ref<AdsManager> self(this);
  engine::Advertising::of(world()).showInterstitial([self] {
    if (AdsManager* m = self.get()) m->InterstitialClosed();
  });
}

// Leaves clickCount alone, so an interstitial requested here does not delay the one due on the
// tenth press.
void AdsManager::RequestAd() {
  engine::log::info("Load Iklan");
  showInterstitial();
}

void AdsManager::Klick7xmunculiklan() {
  clickCount += 1;
  if (clickCount >= kPressesPerInterstitial) {
    engine::log::info("Load Iklan");
    showInterstitial();
    clickCount = 0;
  }
}

void AdsManager::InterstitialClosed() { engine::log::info("Interstitial closed -> Resume Game"); }

// The balance is read from the preferences on each call, so coins stored elsewhere in the meantime
// are kept.
void AdsManager::Rewards(int coinsToAdd) {
  const int balance = money::storedBalance(keys::PlayerMoneyFallback);
  engine::Prefs::setInt(keys::PlayerMoney, money::saturatingAdd(balance, coinsToAdd));
  engine::Prefs::flush();
}

void AdsManager::LoadSceneByName(const std::string& sceneName) {
  // Never inside the tap that asked: the scene changes at the end of the frame.
  changeSceneAtEndOfFrame(*this, sceneName);
}

void AdsManager::KeluarGame() {
  SaveClaimData();
  world().requestQuit();
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::AdsManager, "AdsManager") {
  f.field("claimStatusText", c.claimStatusText);
  f.field("claimCooldownText", c.claimCooldownText);
  f.operation("RewardAds", &game::AdsManager::RewardAds);
  f.operation("RequestAd", &game::AdsManager::RequestAd);
  f.operation("Klick7xmunculiklan", &game::AdsManager::Klick7xmunculiklan);
  f.operation("Rewards", &game::AdsManager::Rewards);
  f.operation("LoadSceneByName", &game::AdsManager::LoadSceneByName);
  f.operation("KeluarGame", &game::AdsManager::KeluarGame);
}
