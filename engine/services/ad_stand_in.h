#pragma once
// Our own advertising provider: no advertising network is reachable or wanted. In the
// window it shows a full-screen panel "Iklan" made of ordinary widgets (the interface
// renderer draws it; its background catches every press, so nothing behind it reacts):
//   - an interstitial closes itself after 5 s; its close control "Tutup" appears after 2 s;
//   - a rewarded one counts down 5 s and earns the reward only when watched to the end;
//     its close control ends it early without the reward.
// Headless every advertisement ends at once with Advertising::headlessOutcome().
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/services/advertising.h"
#include "engine/ui/graphic.h"

namespace engine {

class StandInAds : public AdProvider {
 public:
  // Seconds an interstitial stays before it closes itself.
  static constexpr float kInterstitialSeconds = 5;
  // Seconds before an interstitial's close control appears.
  static constexpr float kCloseControlAfter = 2;
  // Seconds a rewarded advertisement must be watched.
  static constexpr float kRewardedSeconds = 5;

  explicit StandInAds(World& world);
  ~StandInAds() override;

  void initialise() override;
  void showInterstitial(std::function<void()> closed) override;
  void showRewarded(std::function<void(bool)> completed) override;
  void update(float realSeconds) override;

  // The panel's root while one is on screen, else nullptr.
  GameObject* panel() const { return panel_.get(); }

 private:
  void openPanel(bool rewarded);
  void refreshPanel();
  // Takes the panel down and answers: `earned` for a rewarded one.
  void finish(bool earned);

  World& world_;
  ObjectRef panel_;
  ObjectRef closeControl_;
  Ref<ui::Text> countdown_;
  bool rewarded_ = false;
  float elapsed_ = 0;
  std::function<void()> closed_;
  std::function<void(bool)> completed_;
};

}  // namespace engine
