// The game manager's advertisement hooks and the workshop's advertisement schedule.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/rewards/ad_hooks.h"
#include "game/rewards/ad_schedule.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace {

using rewardstest::kFrame;
using rewardstest::Rewards;

// The caller owns the flag: the first call sets it, and a later call that finds it set does
// nothing. The 30 frames after the second call leave time for a panel to appear, and the single
// log line covers both calls.
TEST(AdHooks, ShowNotificationTwicePopsTheWarningInOnce) {
  Rewards game;
  bool shown = false;
  engine::LogCapture log;
  game::adhooks::showNotification(shown);
  game.world.runFrames(2, kFrame);
  EXPECT_TRUE(game.panelShown(3));
  game.notif->NotifCustomTutup(3);
  game.world.tick(kFrame);
  game::adhooks::showNotification(shown);
  game.world.runFrames(30, kFrame);
  EXPECT_FALSE(game.panelShown(3));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Iklan akan muncul dalam 1 menit"}));
  EXPECT_TRUE(shown);
}

TEST(AdHooks, RequestAdAsksTheAdsManagerForAnInterstitial) {
  Rewards game;
  // Capture starts after the fixture is built, so its set-up messages can't get into the exact
  // list below.
  engine::LogCapture log;
  game::adhooks::requestAd();
  game.world.tick(kFrame);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Load Iklan", "Muncul iklan...", "Interstitial closed -> Resume Game"}));
}

TEST(AdHooks, RequestAdWithoutAnAdsManagerFailsLikeAMissingReference) {
  Rewards game;
  game.world.destroy(game.ads->gameObject());
  game.world.tick(kFrame);
  engine::LogCapture log;
  // guard() turns the failed call into a log line, built from the component's type and the method
  // name passed here, so the test goes on instead of ending in an exception.
  game.world.guard(*game.manager, "RequestAd", [] { game::adhooks::requestAd(); });
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "GameManagers.RequestAd: missing reference (the object was removed or never set)"}));
}

TEST(AdSchedule, WarnsAfterFiveMinutesOfPlayAndShowsTheAdvertisementAMinuteLater) {
  engine::World world;
  std::vector<std::string> calls;
  auto& o = world.createObject("JadwalIklan");
  // Both callbacks are attached inside the batch, before the schedule gets its first frame.
  world.beginBatch();
  auto& schedule = o.addComponent<game::AdSchedule>();
  schedule.onWarning.push_back([&] { calls.push_back("warning at " + std::to_string(static_cast<int>(world.time().time))); });
  schedule.onAd.push_back([&] { calls.push_back("ad at " + std::to_string(static_cast<int>(world.time().time))); });
  world.endBatch();
  world.runSeconds(299.9, kFrame);
  EXPECT_TRUE(calls.empty());
  // 299.9 + 0.2 crosses 300, and the cast cuts the fraction off, so the entry reads 300.
  world.runSeconds(0.2, kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"warning at 300"}));
  world.time().timeScale = 0;  // a stopped game is not play
  world.runSeconds(120, kFrame);
  world.time().timeScale = 1;
  EXPECT_EQ(calls.size(), 1u);
  // The clock stood at about 300.1 during the 120 s stop, so 60 s more brings it just past 360.
  // Had stopped time counted, the advertisement would have come during the stop, stamped 300.
  world.runSeconds(60, kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"warning at 300", "ad at 360"}));
}

}  // namespace
