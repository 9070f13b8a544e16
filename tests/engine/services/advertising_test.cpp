// The advertising stand-in: answers on the main thread at the start of a later frame,
// headless outcomes chosen by the program, and the window's "Iklan" panel with its timings.
#include "engine/services/advertising.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/ad_stand_in.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace {

// Asks for advertisements through Advertising, moves the world on in fixed steps of 0.02 seconds,
// and checks what was answered and in which frame. The headless outcome, the windowed switch and
// the provider factory are shared by the whole program, so a test sets them before asking and
// AdSettings puts them back. Answers supplies the callbacks and keeps what they report in order.
// The WindowPanel tests find the panel's parts by their paths and read its countdown text as time
// passes.
constexpr double kFrame = 1.0 / 50;

// Puts the program-wide settings back after each test.
struct AdSettings {
  // Being a destructor, this also runs when an ASSERT leaves the test early, so a Fail outcome or
  // a test's own provider does not carry over into the next test.
  ~AdSettings() {
    engine::Advertising::setHeadlessOutcome(engine::AdOutcome::Watch);
    engine::Advertising::setWindowed(false);
    engine::Advertising::setProviderFactory({});
  }
};

// The callbacks hold this object and the world by reference, so both must be alive whenever an
// answer can arrive.
struct Answers {
  std::vector<std::string> seen;
  std::function<void(bool)> rewarded(engine::World& w) {
    return [this, &w](bool earned) {
      // The frame number is read when the answer comes, not when the callback is made, which is
      // how the tests see a delay.
      seen.push_back(std::string(earned ? "earned" : "not earned") + " in frame " + std::to_string(w.time().frameCount));
    };
  }
  std::function<void()> closed(engine::World& w) {
    return [this, &w] { seen.push_back("closed in frame " + std::to_string(w.time().frameCount)); };
  }
};

TEST(Advertising, HeadlessAnswersInTheNextFrameWithTheChosenOutcome) {
  AdSettings restore;
  // Skip and Fail give the same answer; only the log line tells them apart.
  struct Case {
    engine::AdOutcome outcome;
    const char* answer;
    std::vector<std::string> log;
  } cases[] = {
      {engine::AdOutcome::Watch, "earned in frame 1", {}},
      {engine::AdOutcome::Skip, "not earned in frame 1", {}},
      {engine::AdOutcome::Fail, "not earned in frame 1", {"The advertisement failed to load."}},
  };
  for (const auto& c : cases) {
    engine::Advertising::setHeadlessOutcome(c.outcome);
    // A new world for each case starts the frame count again, so the first tick is frame 1 every
    // time.
    engine::World world;
    Answers answers;
    engine::LogCapture log;
    engine::Advertising::of(world).showRewarded(answers.rewarded(world));
    EXPECT_TRUE(answers.seen.empty());  // never inside the call that asked
    EXPECT_TRUE(engine::Advertising::of(world).showing());
    world.tick(kFrame);
    EXPECT_EQ(answers.seen, (std::vector<std::string>{c.answer}));
    EXPECT_FALSE(engine::Advertising::of(world).showing());
    // An interstitial's callback carries no result, and it is called for all three outcomes, Fail
    // included.
    engine::Advertising::of(world).showInterstitial(answers.closed(world));
    world.tick(kFrame);
    EXPECT_EQ(answers.seen.back(), "closed in frame 2");
    std::vector<std::string> wantLog = c.log;
    // Two advertisements were shown, so the expected lines are doubled: two failure lines for
    // Fail, none for Watch or Skip.
    wantLog.insert(wantLog.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(log.texts(), wantLog);
  }
}

TEST(Advertising, ASecondAdvertisementWhileOneShowsIsRefused) {
  AdSettings restore;
  engine::World world;
  Answers answers;
  engine::LogCapture log;
  auto& ads = engine::Advertising::of(world);
  ads.showRewarded(answers.rewarded(world));
  ads.showRewarded(answers.rewarded(world));
  ads.showInterstitial(answers.closed(world));
  world.tick(kFrame);
  // Refused requests are still answered, in the same frame and in the order asked, so a caller is
  // not left waiting. The two refusals account for the two log lines.
  EXPECT_EQ(answers.seen, (std::vector<std::string>{"earned in frame 1", "not earned in frame 1", "closed in frame 1"}));
  EXPECT_EQ(log.count("An advertisement is already showing."), 2u);
}

TEST(Advertising, AProviderAnsweringTwiceOrInsideTheCallIsHeldToOneLaterAnswer) {
  AdSettings restore;
  // Calls back twice before returning, the second time with the opposite result, so a later answer
  // replacing the first would show.
  struct Eager : engine::AdProvider {
    void initialise() override {}
    void showInterstitial(std::function<void()> closed) override {
      closed();
      closed();
    }
    void showRewarded(std::function<void(bool)> completed) override {
      completed(true);
      completed(false);
    }
  };
  engine::Advertising::setProviderFactory([](engine::World&) { return std::make_unique<Eager>(); });
  engine::World world;
  Answers answers;
  engine::Advertising::of(world).showRewarded(answers.rewarded(world));
  EXPECT_TRUE(answers.seen.empty());
  // Three frames rather than one, so that a second answer held back to a later frame would also be
  // caught.
  world.runFrames(3, kFrame);
  EXPECT_EQ(answers.seen, (std::vector<std::string>{"earned in frame 1"}));
}

// The window's panel, driven with fixed frames.
struct WindowPanel : ::testing::Test {
  // Declared first and so destroyed last: the settings go back only after the world is gone.
  AdSettings restore;
  engine::World world;
  Answers answers;
  WindowPanel() { engine::Advertising::setWindowed(true); }
  engine::GameObject* panel() { return world.find("Iklan"); }
  // Looked up afresh on each call, since the panel goes away when the advertisement ends; null
  // then. A control that is present but inactive is still returned.
  engine::ui::Button* closeControl() {
    engine::GameObject* c = world.find("Iklan/Latar/Tutup");
    return c ? c->getComponent<engine::ui::Button>() : nullptr;
  }
  std::string countdown() { return world.find("Iklan/Latar/Hitung")->getComponent<engine::ui::Text>()->text; }
};

TEST_F(WindowPanel, AnInterstitialClosesItselfAfterFiveSeconds) {
  engine::Advertising::of(world).showInterstitial(answers.closed(world));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(world.find("Iklan/Latar/Judul")->getComponent<engine::ui::Text>()->text, "Iklan");
  EXPECT_EQ(countdown(), "Tertutup dalam 5 detik");
  EXPECT_FALSE(closeControl()->gameObject().activeSelf());
  // The steps fall on either side of the two-second mark, at 1.9 and 2.1, so the exact frame does
  // not matter.
  world.runSeconds(1.9, kFrame);
  EXPECT_FALSE(closeControl()->gameObject().activeSelf());
  world.runSeconds(0.2, kFrame);
  EXPECT_TRUE(closeControl()->gameObject().activeSelf());
  // At 2.1 seconds 2.9 remain, and the text rounds up to 3.
  EXPECT_EQ(countdown(), "Tertutup dalam 3 detik");
  // Brings the total to 4.9 seconds, just short of the end; the next 0.2 passes it.
  world.runSeconds(2.8, kFrame);
  EXPECT_TRUE(answers.seen.empty());
  world.runSeconds(0.2, kFrame);
  ASSERT_EQ(answers.seen.size(), 1u);
  world.tick(kFrame);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(WindowPanel, AnInterstitialsCloseControlClosesItAfterTwoSeconds) {
  engine::Advertising::of(world).showInterstitial(answers.closed(world));
  world.runSeconds(2.1, kFrame);
  ASSERT_TRUE(closeControl()->click());
  EXPECT_TRUE(answers.seen.empty());  // the answer waits for the next frame
  world.tick(kFrame);
  EXPECT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(WindowPanel, ARewardedOneEarnsOnlyWhenWatchedToTheEnd) {
  engine::Advertising::of(world).showRewarded(answers.rewarded(world));
  EXPECT_EQ(countdown(), "Hadiah dalam 5 detik");
  // Unlike an interstitial's, this control is available from the start, at the cost of the reward.
  EXPECT_TRUE(closeControl()->gameObject().activeSelf());
  world.runSeconds(4.9, kFrame);
  EXPECT_EQ(countdown(), "Hadiah dalam 1 detik");
  EXPECT_TRUE(answers.seen.empty());
  world.runSeconds(0.2, kFrame);
  ASSERT_EQ(answers.seen.size(), 1u);
  // Tests only how the text begins, leaving the frame number open. "not earned" does not begin
  // with "earned", so the two cannot be confused.
  EXPECT_EQ(answers.seen[0].rfind("earned", 0), 0u) << answers.seen[0];

  engine::Advertising::of(world).showRewarded(answers.rewarded(world));
  // Half a second short of the five needed for the reward.
  world.runSeconds(4.5, kFrame);
  ASSERT_TRUE(closeControl()->click());
  world.tick(kFrame);
  ASSERT_EQ(answers.seen.size(), 2u);
  EXPECT_EQ(answers.seen[1].rfind("not earned", 0), 0u) << answers.seen[1];
}

TEST_F(WindowPanel, ASceneChangeDuringAnAdvertisementDropsItsAnswer) {
  world.registerScene("Lain", [](engine::World&) {});
  engine::Advertising::of(world).showRewarded(answers.rewarded(world));
  world.loadScene("Lain");
  // Longer than the whole five-second advertisement, so an answer that was merely late would have
  // arrived.
  world.runSeconds(6, kFrame);
  EXPECT_TRUE(answers.seen.empty());
  EXPECT_EQ(panel(), nullptr);
}

}  // namespace
