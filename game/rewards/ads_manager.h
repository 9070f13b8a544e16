#pragma once
// The free-coins offer and the game's one gateway to advertisements: up to three rewarded
// advertisements pay 1000 coins each, then the offer rests for an hour. The rest survives
// closing the app: it is saved with the moment of leaving and shortened by the real time
// that passed when the app comes back. Also shows interstitials on request and after every
// tenth press of the buttons wired to it, and carries two menu operations (load a scene,
// quit).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

class AdsManager : public engine::Behaviour<AdsManager> {
 public:
  // Coins paid per completed rewarded advertisement.
  static inline int rewardCoins = 1000;
  // Claims allowed before the cooldown starts.
  static inline int claimLimit = 3;
  // Seconds of cooldown.
  static inline float claimCooldown = 3600;
  // Presses of Klick7xmunculiklan between two interstitials.
  static constexpr int kPressesPerInterstitial = 10;
  // The most recently created one (the game manager's interstitial hook reaches it).
  static engine::Ref<AdsManager> instance;

  // The offer line: "GRATIS +1000 Coin" or "Claim Dalam.".
  engine::Ref<engine::ui::Text> claimStatusText;
  // The remaining-time line.
  engine::Ref<engine::ui::Text> claimCooldownText;

  // Claims `instance`, initialises the advertisements, loads the claim data.
  void awake() override;
  // Runs the cooldown down and keeps the labels current.
  void update() override;
  // Saves the claim data on pause, loads it again on resume.
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;
  // Leaving the scene saves too: the next scene's offer must not forget the claims.
  void onDestroy() override;

  // The free-coins button: a rewarded advertisement, or the wait line while resting.
  void RewardAds();
  // Shows an interstitial now.
  void RequestAd();
  // Counts a press; every tenth shows an interstitial.
  void Klick7xmunculiklan();
  // Adds coins to the saved balance and writes it out at once.
  void Rewards(int coinsToAdd);
  // Loads the named scene (at the end of the frame).
  void LoadSceneByName(const std::string& sceneName);
  // Saves the claim data and quits.
  void KeluarGame();

  // The rewarded advertisement's answer.
  void CompleteMethod(bool completed);
  // The interstitial's answer.
  void InterstitialClosed();

  // Reads "ClaimCount", "ClaimTimer" and "LastExitTime" and counts the time away.
  void LoadClaimData();
  // Writes them, with the current local time, and flushes.
  void SaveClaimData();

  int ClaimCount() const { return claimCount; }
  float ClaimTimer() const { return claimTimer; }

 private:
  void updateClaimUI();
  void updateCooldownText();
  bool labelsPresent();
  void showInterstitial();

  int clickCount = 0;
  int claimCount = 0;
  float claimTimer = 0;
  bool labelsReported_ = false;
};

}  // namespace game
