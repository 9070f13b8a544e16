// The free-coins offer: three paid advertisements, the hour's rest that also runs while the
// app is closed, interstitials every tenth press, and the claim data across restarts.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/core/keys.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace {

using engine::Prefs;
using rewardstest::kFrame;
using rewardstest::kMoment;
using rewardstest::Rewards;

// The wait as logged at the full rest. The seconds are part of the text, so it matches only while
// the time left still rounds up to 3600, as it does when the third claim is paid.
constexpr const char* kLimit3600 =
    "Anda telah mencapai batas klaim. Harap tunggu 3600 detik untuk klaim berikutnya.";

// Members are built from top to bottom and destroyed the other way round, so the store, clock and
// culture are in place before the first world loads and still there when the last one saves on its
// way out. Passing false keeps the stored values, which lets a second Rewards act as the same app
// reopened.
struct FreeCoins : ::testing::Test {
  engine::ScopedPrefs prefs;
  engine::ScopedClock clock{kMoment};
  engine::ScopedCulture culture{"id_ID", "Asia/Jakarta"};
  std::unique_ptr<Rewards> game = std::make_unique<Rewards>(false);

  // Closes the app (quit, then the world goes) and opens it again after `seconds`.
  void restartAfter(double seconds) {
    game->world.notifyQuit();
    // The old world has to go before the clock moves, since it saves as it goes and would stamp
    // the later time. Assigning straight over it would also build the new world while the old one
    // still lived, and the old save would come last.
    game.reset();
    clock.advance(seconds);
    game = std::make_unique<Rewards>(false);
  }
  // Three watched advertisements.
  void claimThree() {
    // Each claim ticks one frame, which brings the advertisement's answer before the next press; a
    // press while one is showing is refused.
    for (int i = 0; i < 3; ++i) game->claimFreeCoins();
  }
};

TEST_F(FreeCoins, ThreeWatchedAdvertisementsPay3000AndStartTheHoursRest) {
  EXPECT_EQ(game->status->text, "GRATIS +1000 Coin");
  engine::LogCapture log;
  claimThree();
  EXPECT_EQ(game->storedMoney(), 3000);
  // The limit line follows the third payment at once, without a fourth press.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Rewarded: 1000 coins", "Rewarded: 1000 coins",
                                                   "Rewarded: 1000 coins", kLimit3600}));
  EXPECT_EQ(game->ads->ClaimCount(), 3);
  // The frame of the third answer ran one step of the rest already.
  EXPECT_FLOAT_EQ(game->ads->ClaimTimer(), 3600 - static_cast<float>(kFrame));
  // The label drops fractions: 3600 s less one frame is 3599 and a bit, so 59m:59s. A minute later
  // 3539 and a bit remain, so 58m:59s.
  EXPECT_EQ(game->cooldown->text, "Gratis Dalam 00h:59m:59s");
  EXPECT_FALSE(game->statusShown());
  EXPECT_TRUE(game->cooldownShown());
  game->world.runSeconds(60, kFrame);
  EXPECT_EQ(game->cooldown->text, "Gratis Dalam 00h:58m:59s");
}

TEST_F(FreeCoins, TheAnswerLineOfTheThirdClaimShowsUntilTheNextFrame) {
  game->claimFreeCoins();
  game->claimFreeCoins();
  game->ads->RewardAds();
  // Answered by hand instead of by a tick, so no frame takes a step off the rest and the timer is
  // still exactly 3600.
  game->ads->CompleteMethod(true);
  EXPECT_EQ(game->cooldown->text, kLimit3600);
  EXPECT_FLOAT_EQ(game->ads->ClaimTimer(), 3600);
  // Saved with the full rest and read back at once, it reads an hour.
  game.reset();
  game = std::make_unique<Rewards>(false);
  // Building the world already ran a frame of the rest. The clock has not moved, so loading again
  // takes nothing off the saved 3600 s.
  game->ads->LoadClaimData();
  EXPECT_EQ(game->status->text, "Claim Dalam.");
  EXPECT_EQ(game->cooldown->text, "Gratis Dalam 01h:00m:00s");
}

TEST_F(FreeCoins, APressDuringTheRestLogsTheWaitRoundedUpAndShowsNothing) {
  claimThree();
  // Stops in the middle of a second: about 3589.5 s are left, so a frame more or less cannot
  // change the rounded 3590.
  game->world.runSeconds(10.5, kFrame);
  engine::LogCapture log;
  const float left = game->ads->ClaimTimer();
  game->ads->RewardAds();
  EXPECT_FALSE(engine::Advertising::of(game->world).showing());
  // Extra frames give an advertisement opened by mistake the chance to answer and log.
  game->world.runFrames(3, kFrame);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Anda telah mencapai batas klaim. Harap tunggu " +
                                                   std::to_string(static_cast<int>(std::ceil(left))) +
                                                   " detik untuk klaim berikutnya."}));
  EXPECT_EQ(std::ceil(left), 3590);
  EXPECT_EQ(game->storedMoney(), 3000);
}

struct AwayCase {
  const char* name;
  double away;          // seconds the app was closed (negative: the clock was set back)
  int count;            // claims afterwards
  const char* status;   // the offer line
  const char* cooldown; // the remaining-time line ("" while open)
};

TEST_F(FreeCoins, TimeAwayShortensTheRest) {
  // Time away comes off the saved 600 s: 200 s leave 400, which is 6m:40s, and 600 s leave 0,
  // which already opens the offer. A clock set back counts the other way, so -1000 s makes 1600,
  // which is 26m:40s.
  const AwayCase cases[] = {
      {"reopened a second after the rest ended", 601, 0, "GRATIS +1000 Coin", ""},
      {"reopened before it ended", 200, 3, "Claim Dalam.", "Gratis Dalam 00h:06m:40s"},
      {"the clock set back", -1000, 3, "Claim Dalam.", "Gratis Dalam 00h:26m:40s"},
      {"reopened exactly at the end", 600, 0, "GRATIS +1000 Coin", ""},
  };
  for (const auto& c : cases) {
    // The previous world saves on its way out; this case's save replaces it.
    game.reset();
    Prefs::setInt(game::keys::ClaimCount, 3);
    Prefs::setFloat(game::keys::ClaimTimer, 600);
    // The exit time is stamped before the clock moves, so the load finds exactly the case's
    // seconds between the two.
    Prefs::setString(game::keys::LastExitTime, engine::LocalTime::format(engine::LocalTime::nowMillis()));
    clock.advance(c.away);
    game = std::make_unique<Rewards>(false);
    // Loaded again without a frame in between, to read the labels as the load left them.
    game->ads->LoadClaimData();
    EXPECT_EQ(game->ads->ClaimCount(), c.count) << c.name;
    EXPECT_EQ(game->status->text, c.status) << c.name;
    EXPECT_EQ(game->cooldown->text, c.cooldown) << c.name;
  }
}

TEST_F(FreeCoins, ClosingDuringTheRestAndReopeningLaterContinuesIt) {
  claimThree();
  game->world.runSeconds(3000, 0.5);
  const float left = game->ads->ClaimTimer();
  // Guards the next step: with about 600 s left, 601 s away must end the rest, and a longer
  // remainder would make the checks below meaningless.
  ASSERT_NEAR(left, 600, 1);
  restartAfter(601);
  EXPECT_EQ(game->ads->ClaimCount(), 0);
  EXPECT_EQ(game->ads->ClaimTimer(), 0);
  EXPECT_EQ(game->status->text, "GRATIS +1000 Coin");
  EXPECT_TRUE(game->statusShown());
  EXPECT_FALSE(game->cooldownShown());
}

TEST_F(FreeCoins, APauseShorterThanTheRestContinuesItWithThePauseTakenOff) {
  claimThree();
  const float left = game->ads->ClaimTimer();
  game->world.notifyPause(true);
  // No frame runs during the pause, so the 1200 s can come off only through the clock.
  clock.advance(1200);
  game->world.notifyPause(false);
  EXPECT_NEAR(game->ads->ClaimTimer(), left - 1200, 1);
  EXPECT_EQ(game->ads->ClaimCount(), 3);
}

TEST_F(FreeCoins, TwoClaimsAndAWeekAwayLeaveOneClaimBeforeTheRest) {
  game->claimFreeCoins();
  game->claimFreeCoins();
  // With two claims no rest is running, so even a week neither clears the count nor shortens the
  // rest that the third claim then starts at 3600.
  restartAfter(7 * 24 * 3600);
  EXPECT_EQ(game->ads->ClaimCount(), 2);
  EXPECT_EQ(game->status->text, "GRATIS +1000 Coin");
  engine::LogCapture log;
  game->claimFreeCoins();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Rewarded: 1000 coins", kLimit3600}));
  EXPECT_EQ(game->storedMoney(), 3000);
}

TEST_F(FreeCoins, ARestThatRunsOutInPlayReadsClaimDalamUntilTheNextPress) {
  claimThree();
  game->world.runSeconds(3601, 0.5);
  // The rest is over and the offer line is visible again, but its text changes only after the next
  // press. That press starts a new round, so the count goes to 1 and not to 4.
  EXPECT_EQ(game->status->text, "Claim Dalam.");
  EXPECT_TRUE(game->statusShown());
  EXPECT_FALSE(game->cooldownShown());
  engine::LogCapture log;
  game->claimFreeCoins();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Rewarded: 1000 coins"}));
  EXPECT_EQ(game->ads->ClaimCount(), 1);
  game->world.tick(kFrame);
  EXPECT_EQ(game->status->text, "GRATIS +1000 Coin");
}

TEST_F(FreeCoins, ASkippedOrFailedAdvertisementPaysNothing) {
  for (auto outcome : {engine::AdOutcome::Skip, engine::AdOutcome::Fail}) {
    // The outcome is program-wide and outlives this test's world unless put back; the destructor
    // of AdSettings inside Rewards returns it to Watch.
    engine::Advertising::setHeadlessOutcome(outcome);
    engine::LogCapture log;
    game->claimFreeCoins();
    EXPECT_EQ(log.texts(engine::LogLevel::Info), (std::vector<std::string>{"No Reward Received"}));
    EXPECT_EQ(game->storedMoney(), 0);
    EXPECT_EQ(game->ads->ClaimCount(), 0);
  }
}

TEST_F(FreeCoins, TwoPressesInOneFramePayOnce) {
  engine::LogCapture log;
  game->ads->RewardAds();
  // This press is refused on the spot. The frame then brings two answers, one paid and one not,
  // which is why a single payment is logged between two other lines.
  game->ads->RewardAds();
  game->world.tick(kFrame);
  EXPECT_EQ(game->storedMoney(), 1000);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"An advertisement is already showing.", "Rewarded: 1000 coins",
                                                   "No Reward Received"}));
}

TEST_F(FreeCoins, EachPaidClaimIsSavedWithTheCoins) {
  game->claimFreeCoins();
  // Read while the world is still running, so the saved count cannot come from a pause, a quit or
  // the closing save.
  EXPECT_EQ(Prefs::getInt(game::keys::ClaimCount), 1);
}

TEST_F(FreeCoins, LeavingTheSceneKeepsTheClaims) {
  claimThree();
  // Another scene, and the workshop again, without pausing or quitting in between.
  game->world.registerScene("Garasi", [](engine::World&) {});
  game->world.loadScene("Garasi");
  game->world.tick(kFrame);
  game.reset();
  game = std::make_unique<Rewards>(false);
  EXPECT_EQ(game->ads->ClaimCount(), 3);
  // The clock stands still, so only the few frames played may have come off the rest.
  EXPECT_GT(game->ads->ClaimTimer(), 3590);
  engine::LogCapture log;
  game->ads->RewardAds();
  game->world.tick(kFrame);
  EXPECT_EQ(game->storedMoney(), 3000);
}

TEST_F(FreeCoins, UnreadableLastExitTimeIsOneWarningAndTheRestKeepsItsSavedTime) {
  // The first text is the fixture's own moment in American form, which the Indonesian culture does
  // not read; the second is no date at all. Neither gives a time away, so the 600 s must stay
  // exact.
  for (const std::string& text : {std::string("12/24/2026, 7:53:49 AM"), std::string("kemarin sore")}) {
    Prefs::setInt(game::keys::ClaimCount, 3);
    Prefs::setFloat(game::keys::ClaimTimer, 600);
    Prefs::setString(game::keys::LastExitTime, text);
    engine::LogCapture log;
    game->ads->LoadClaimData();
    EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{
                               {engine::LogLevel::Warning,
                                "LastExitTime \"" + text +
                                    "\" is not a date and time of this device's language; the free-coins rest keeps its saved time."}}));
    EXPECT_EQ(game->ads->ClaimCount(), 3);
    EXPECT_EQ(game->ads->ClaimTimer(), 600);
  }
}

TEST_F(FreeCoins, TheTenthPressShowsAnInterstitial) {
  engine::LogCapture log;
  for (int press = 1; press <= 9; ++press) {
    game->ads->Klick7xmunculiklan();
    game->world.tick(kFrame);
  }
  EXPECT_TRUE(log.texts().empty());
  // Despite the name, the tenth press is the one that counts. It asks for the interstitial inside
  // the call, and the next frame closes it. Presses 11 to 20 bring exactly one more.
  game->ads->Klick7xmunculiklan();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Load Iklan"}));
  game->world.tick(kFrame);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Load Iklan", "Interstitial closed -> Resume Game"}));
  for (int press = 11; press <= 20; ++press) game->ads->Klick7xmunculiklan();
  EXPECT_EQ(log.count("Load Iklan"), 2u);
}

TEST_F(FreeCoins, KeluarGameSavesAndQuits) {
  game->claimFreeCoins();
  // Overwrites the count the claim just saved, so the 1 read below can only come from the save
  // that KeluarGame makes itself.
  Prefs::setInt(game::keys::ClaimCount, 0);
  game->ads->KeluarGame();
  EXPECT_EQ(Prefs::getInt(game::keys::ClaimCount), 1);
  EXPECT_TRUE(Prefs::hasKey(game::keys::LastExitTime));
  EXPECT_TRUE(game->world.quitRequested());
}

}  // namespace
