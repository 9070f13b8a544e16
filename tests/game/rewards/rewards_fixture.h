#pragma once
// The workshop of the game-core tests with the free-coins offer (AdsManager and its two
// labels) and the claim-code pop-up, a fixed clock and culture, and the advertising
// settings put back afterwards. A restart is a second fixture on the same store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/services/advertising.h"
#include "engine/services/local_time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "game/rewards/ads_manager.h"
#include "game/rewards/claim_code.h"
#include "tests/game/core/workshop_fixture.h"

namespace rewardstest {

using gametest::kFrame;

// 2026-12-24 07:53:49 UTC.
inline constexpr double kMoment = 1798098829000.0;

// Puts the program-wide advertising settings back.
struct AdSettings {
  ~AdSettings() {
    engine::Advertising::setHeadlessOutcome(engine::AdOutcome::Watch);
    engine::Advertising::setWindowed(false);
  }
};

struct Rewards : gametest::Workshop {
  AdSettings restore;
  game::AdsManager* ads = nullptr;
  engine::ui::Text* status = nullptr;
  engine::ui::Text* cooldown = nullptr;
  game::ClaimCode* claim = nullptr;
  engine::ui::InputField* field = nullptr;
  engine::GameObject* popup = nullptr;

  explicit Rewards(bool freshPrefs = true) : Workshop(freshPrefs) {
    world.beginBatch();
    auto& offer = world.createObject("TawaranKoin");
    status = &world.createObject("Status", &offer).addComponent<engine::ui::Text>();
    cooldown = &world.createObject("Waktu", &offer).addComponent<engine::ui::Text>();
    ads = &offer.addComponent<game::AdsManager>();
    ads->claimStatusText = status;
    ads->claimCooldownText = cooldown;

    auto& menu = world.createObject("KodeKlaim");
    popup = &world.createObject("Popup", &menu);
    popup->setActive(false);
    field = &world.createObject("Kode", popup).addComponent<engine::ui::InputField>();
    claim = &menu.addComponent<game::ClaimCode>();
    claim->codeInputField = field;
    claim->PopupClaim = popup;
    world.endBatch();
    world.tick(kFrame);
    sounds();
  }

  void claimFreeCoins() {
    ads->RewardAds();
    world.tick(kFrame);
  }
  bool statusShown() const { return status->gameObject().activeSelf(); }
  bool cooldownShown() const { return cooldown->gameObject().activeSelf(); }
};

}  // namespace rewardstest
