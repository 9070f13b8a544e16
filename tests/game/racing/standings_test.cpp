// The standings: the place by world Z (equal Z counting as ahead, hidden candidates still
// counted), both finish paths with their messages, overlay and time scale, each payment
// made once and saved at once, the second place that is never paid, "SelectedMode" 3, and
// the checkpoint chain.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/racing/race_checkpoint.h"
#include "race_fixture.h"

namespace {

using engine::Vec3;
using race::kFrame;
using race::RaceWorld;

// Both strings are compared in full, so the space at the end of the first one counts, as does its
// absence from the second.
constexpr const char* kFirst = "Wah kamu hebat kamu Juara 1 Selamat ! Kamu Dapat 300coin ";
constexpr const char* kSecond = "Lumayan Jagolah ya kamu Juara 2 Selamat ! Kamu Dapat 0coin";

// A race past its first frame with the player and both candidates at the given Z.
struct Standing : RaceWorld {
  // One tick runs before the racers are placed, so start-up work is over by then. The new
  // positions reach the standings on the next tick, which is why the tests tick again before they
  // read a place.
  Standing(float playerZ, float aZ, float bZ) {
    build();
    tick();
    moveTo(playerZ, aZ, bZ);
  }
  void moveTo(float playerZ, float aZ, float bZ) {
    player().transform().setPosition({0, 0, playerZ});
    ai(0).transform().setPosition({3, 0, aZ});
    ai(1).transform().setPosition({6, 0, bZ});
  }
  // Reads the stored preference and not a field of the standings, so a payment that was never
  // written shows up here as 0.
  int coins() const { return engine::Prefs::getInt("PlayerMoney", 0); }
};

// The place is one plus the opponents at or beyond the player's Z. At 60 against 50 and 80 one is
// ahead, giving 2; at 50 against 50 and 20 the level one counts, giving 2 again.
TEST(Standings, ThePlaceCountsOpponentsAheadOnZAndEqualZCountsAsAhead) {
  struct Case {
    float playerZ, aZ, bZ;
    const char* text;
  };
  const Case cases[] = {
      {100, 50, 80, "Race Position: 1 / 3"},
      {60, 50, 80, "Race Position: 2 / 3"},
      {10, 50, 80, "Race Position: 3 / 3"},
      {50, 50, 20, "Race Position: 2 / 3"},  // level with one: it counts as ahead
  };
  for (const Case& c : cases) {
    Standing r(c.playerZ, c.aZ, c.bZ);
    r.tick();
    EXPECT_EQ(r.place->text, c.text) << c.playerZ;
  }
}

TEST(Standings, AHiddenCandidateStillCountsInThePlaceAndTheFieldSize) {
  // Which candidate gets hidden isn't fixed here, so its index is read from activeSelf() and the
  // other one is 1 - hidden.
  Standing r(-50, 0, 0);
  // One candidate is racing, the other was hidden at start-up where it stood.
  int hidden = r.ai(0).activeSelf() ? 1 : 0;
  EXPECT_FALSE(r.ai(hidden).activeSelf());
  // The racing candidate goes behind the player at -50 and the hidden one ahead at 10, so place 2
  // can come from the hidden one alone.
  r.ai(1 - hidden).transform().setPosition({0, 0, -100});
  r.ai(hidden).transform().setPosition({0, 0, 10});
  r.tick();
  EXPECT_EQ(r.place->text, "Race Position: 2 / 3");
  // ...and in the opponent-finish check.
  r.ai(hidden).transform().setPosition(r.finish->transform().position() + Vec3{0, 0, -10});
  // The hidden candidate now stands 10 short of the finish, inside the 40 that counts as arriving,
  // and that is enough to stop time.
  r.tick();
  EXPECT_TRUE(r.overlay->activeSelf());
  EXPECT_EQ(r.world.time().timeScale, 0);
}

TEST(Standings, AnOpponentFinishingWhileThePlayerLeadsStopsTimeAndPays300Once) {
  Standing r(470, 460, 0);
  r.tick();  // the place is stored: first
  // 465 is still behind the player's 470, so the place stays first whether it is read before or
  // after this move.
  r.ai(0).transform().setPosition({0, 0, 465});  // 35 from the finish
  r.tick();
  EXPECT_TRUE(r.screen->activeSelf());
  EXPECT_TRUE(r.overlay->activeSelf());
  EXPECT_EQ(r.world.time().timeScale, 0);
  EXPECT_EQ(r.message->text, kFirst);
  EXPECT_EQ(r.coins(), 300);
  // The opponent stays within range for these frames, so the finish condition keeps holding;
  // `rewarded` marks the payment as made, and neither the coins nor the log line may repeat.
  r.world.runFrames(20, kFrame);
  EXPECT_EQ(r.coins(), 300);
  EXPECT_EQ(r.logs.count("Dapatkan uang sebesar 300"), 1u);
  EXPECT_TRUE(r.standings->rewarded);
}

TEST(Standings, AnOpponentFinishingWhileThePlayerIsSecondPaysNothingAndSaysSo) {
  Standing r(450, 470, 0);
  // A starting balance of 40 tells "nothing paid" apart from a balance overwritten with 0 or
  // raised to 340. The player at 450 is 50 from the finish, so the opponent's arrival at 475 is
  // what ends the race.
  engine::Prefs::setInt("PlayerMoney", 40);
  r.tick();
  r.ai(0).transform().setPosition({0, 0, 475});
  r.tick();
  EXPECT_EQ(r.message->text, kSecond);
  EXPECT_EQ(r.world.time().timeScale, 0);
  EXPECT_EQ(r.coins(), 40);
  // The zero payment still writes its log line, although the balance doesn't change.
  EXPECT_EQ(r.logs.count("Dapatkan uang sebesar 0"), 1u);
}

TEST(Standings, ThePlayerPassingTheFinishFirstIsPaidOnceAndPlayGoesOnUntilAnOpponentArrives) {
  Standing r(480, 100, 0);
  r.tick();
  r.player().transform().setPosition({0, 0, 510});  // beyond the line, within 40
  r.tick();
  EXPECT_TRUE(r.screen->activeSelf());
  EXPECT_FALSE(r.overlay->activeSelf());
  EXPECT_EQ(r.world.time().timeScale, 1);
  EXPECT_EQ(r.message->text, kFirst);
  EXPECT_EQ(r.coins(), 300);
  // The distance is logged on every frame and once more at the finish.
  EXPECT_EQ(r.logs.count("10"), 2u);
  r.world.runFrames(5, kFrame);
  // 495 is within 40 of the finish but behind the player's 510. The opponent's path now stops time
  // and shows the overlay, while the earlier payment keeps the coins at 300.
  r.ai(0).transform().setPosition({0, 0, 495});
  r.tick();
  EXPECT_TRUE(r.overlay->activeSelf());
  EXPECT_EQ(r.world.time().timeScale, 0);
  EXPECT_EQ(r.coins(), 300);
  EXPECT_EQ(r.logs.count("Dapatkan uang sebesar 300"), 1u);
}

TEST(Standings, ThePlayerFinishingSecondSeesTheZeroCoinMessageAndIsNotPaid) {
  Standing r(480, 520, 0);  // one opponent is past the line but more than 40 away
  engine::Prefs::setInt("PlayerMoney", 40);
  r.tick();
  // The stored place has to be 2 before the player crosses, because the message depends on it. At
  // 505 the player is still behind the opponent at 520.
  ASSERT_EQ(r.standings->playerPosition, 2);
  r.player().transform().setPosition({0, 0, 505});
  r.tick();
  EXPECT_TRUE(r.screen->activeSelf());
  EXPECT_EQ(r.message->text, kSecond);
  EXPECT_EQ(r.coins(), 40);
  // The flag is set although the balance stayed at 40: it marks the result as handled, not that
  // coins were added.
  EXPECT_TRUE(r.standings->rewarded);
}

TEST(Standings, ThirdPlaceAtTheFinishGetsNoMessageAndNoPayment) {
  Standing r(480, 545, 550);  // both ahead, beyond the line but more than 40 from it
  r.tick();
  // 501 is past the line but behind 545 and 550, so the place stays third: the screen opens, with
  // its text left empty and `rewarded` unset.
  r.player().transform().setPosition({0, 0, 501});
  r.tick();
  EXPECT_TRUE(r.screen->activeSelf());
  EXPECT_EQ(r.message->text, "");
  EXPECT_FALSE(r.standings->rewarded);
  EXPECT_EQ(r.logs.count("Dapatkan uang sebesar 300"), 0u);
}

TEST(Standings, SelectedModeThreeSwitchesTheStandingsOff) {
  RaceWorld r;
  // Stored before build(), so the mode is already in place when the standings start.
  engine::Prefs::setInt("SelectedMode", 3);
  r.build();
  r.world.runFrames(3, kFrame);
  // 510 and 499 would set off the player's and the opponent's finish if the standings ran; the
  // closed screen and time scale 1 show that neither did.
  r.player().transform().setPosition({0, 0, 510});
  r.ai(0).transform().setPosition({0, 0, 499});
  r.world.runFrames(3, kFrame);
  EXPECT_FALSE(r.standings->enabled());
  EXPECT_EQ(r.place->text, "");
  EXPECT_FALSE(r.screen->activeSelf());
  EXPECT_EQ(r.world.time().timeScale, 1);
}

TEST(Standings, NoFinishPointIsOneErrorAndThePlaceStillShows) {
  RaceWorld r;
  r.build([](game::GameManagerRace&, game::RacePosition& s) { s.WaypointFinish.clear(); });
  r.world.runFrames(5, kFrame);
  // Five frames have run, so a list of exactly one entry also proves that the error isn't repeated
  // per frame.
  EXPECT_EQ(r.raceErrors(),
            std::vector<std::string>{"RacePosition: no finish point (WaypointFinish[0]); no finish is detected."});
  EXPECT_EQ(r.place->text.rfind("Race Position: ", 0), 0u);
}

TEST(Standings, WithoutARaceManagerThereAreNoStandingsAndOneError) {
  RaceWorld r;
  r.build([](game::GameManagerRace&, game::RacePosition& s) { s.gameManagerInGame = {}; });
  r.world.runFrames(5, kFrame);
  EXPECT_EQ(r.raceErrors(), std::vector<std::string>{"RacePosition: no race manager (gameManagerInGame); no standings."});
  EXPECT_EQ(r.place->text, "");
}

// Checkpoints, with physics: a racer's box moved through the trigger boxes.
struct Checkpoints : ::testing::Test {
  engine::LogCapture logs;
  engine::World world;
  engine::GameObject* first = nullptr;
  engine::GameObject* second = nullptr;
  engine::GameObject& checkpoint(const std::string& name, float z) {
    auto& o = world.createObject(name);
    o.transform().setPosition({0, 1, z});
    o.addComponent<engine::BoxCollider>().size = {10, 2, 1};
    o.addComponent<game::WaypointController>();
    return o;
  }
  engine::GameObject& racer(const std::string& tag) {
    auto& o = world.createObject("Racer");
    o.setTag(tag);
    o.transform().setPosition({0, 1, -5});
    // Kinematic, so the position set by drive() is what moves the racer, with no gravity or
    // contact pushing it off its line.
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    o.addComponent<engine::BoxCollider>().size = {0.5f, 1, 1.5f};
    return o;
  }
  void SetUp() override {
    first = &checkpoint("Cek1", 0);
    second = &checkpoint("Cek2", 20);
    second->setActive(false);
    first->getComponent<game::WaypointController>()->NextCheckPoint = second;
  }
  // Covers the distance in 20 equal steps, one tick apart, and lands exactly on toZ because the
  // last step divides by 1. From -5 to 5 that is 0.5 a tick, less than the boxes' lengths of 1 and
  // 1.5, so the racer can't jump over a trigger between ticks.
  void drive(engine::GameObject& o, float toZ) {
    for (int i = 0; i < 20; ++i) {
      Vec3 p = o.transform().position();
      o.transform().setPosition({p.x, p.y, p.z + (toZ - p.z) / static_cast<float>(20 - i)});
      world.tick(kFrame);
    }
  }
};

TEST_F(Checkpoints, APlayerOrBotPassingHandsOverToTheNextOne) {
  for (const char* tag : {"Player", "BOT"}) {
    // The world is shared by both passes, so the log and the active states are reset; otherwise
    // the second tag would inherit the first one's handover.
    logs.clear();
    first->setActive(true);
    second->setActive(false);
    auto& o = racer(tag);
    world.tick(kFrame);
    // checkpoint() adds a plain box collider; it has become a trigger by the end of this first
    // tick, before the racer gets there.
    EXPECT_TRUE(first->getComponent<engine::BoxCollider>()->isTrigger);
    drive(o, 5);
    EXPECT_FALSE(first->activeSelf()) << tag;
    EXPECT_TRUE(second->activeSelf()) << tag;
    // "BOT!" is expected for the "Player" tag too, and once, although the racer overlaps the box
    // for several ticks.
    EXPECT_EQ(logs.texts(), std::vector<std::string>{"BOT!"}) << tag;
    world.destroy(o);
    world.tick(kFrame);
  }
}

TEST_F(Checkpoints, AnyOtherTagLeavesTheCheckpointActive) {
  auto& o = racer("Untagged");
  world.tick(kFrame);
  drive(o, 5);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(logs.count("BOT!"), 0u);
}

}  // namespace
