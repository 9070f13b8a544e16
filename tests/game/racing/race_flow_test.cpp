// The race start: the countdown texts a second apart, the start signal and what it
// releases, the random track and opponent placed on their start spots, the start-up log
// lines, and the set-up's refusals (no track, no opponent, a selection outside the list).
#include <gtest/gtest.h>

#include <set>

#include "race_fixture.h"

namespace {

using race::kFrame;
using race::RaceWorld;

// The first tick takes 0.02 s, so the samples fall at 0.5, 1.5, 2.5 and 3.5 s. The last two checks
// come at 3.9 and 4.1 s and so bracket the release at 4 s.
TEST(RaceFlow, CountdownShowsThreeTwoOneGoASecondEachThenReleasesTheRace) {
  RaceWorld r;
  r.build();
  r.world.tick(kFrame);
  EXPECT_EQ(r.countdown->text, "3");
  EXPECT_FALSE(r.gas->activeSelf());
  // build() left this label inactive, so finding it active shows that the set-up switched it on.
  EXPECT_TRUE(r.place->gameObject().activeSelf());
  EXPECT_EQ(r.money->text, "Money: 0");
  // Sampled in the middle of each second (a timed wait resumes in the first frame that
  // reaches it, so each boundary may fall a frame late).
  const char* expected[] = {"3", "2", "1", "Go!"};
  for (int second = 0; second < 4; ++second) {
    r.world.runSeconds(second == 0 ? 0.48 : 1.0, kFrame);
    EXPECT_EQ(r.countdown->text, expected[second]) << "second " << second;
    // Also holds while "Go!" is showing: the text alone releases nothing, its own second has to
    // pass first.
    EXPECT_FALSE(r.manager->hitungSelesai);
    EXPECT_FALSE(r.gas->activeSelf());
  }
  r.world.runSeconds(0.4, kFrame);
  EXPECT_FALSE(r.manager->hitungSelesai);
  r.world.runSeconds(0.2, kFrame);
  EXPECT_TRUE(r.manager->hitungSelesai);
  EXPECT_FALSE(r.countdown->gameObject().activeSelf());
  EXPECT_TRUE(r.gas->activeSelf());
  // Every candidate's controller is switched on, the hidden one too.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(r.ai(i).getComponent<game::AIBikeControl>()->enabled()) << i;
}

TEST(RaceFlow, StartUpPlacesTheChosenMotorbikeAndOneOpponentOnTheRandomTrack) {
  RaceWorld r;
  // Settings are written after RaceWorld exists, since its ScopedPrefs member has to be in place,
  // and before build() brings the scene up.
  engine::Prefs::setInt("SelectedMotor", 1);
  engine::Prefs::setInt("PlayerMoney", 1250);
  r.build();
  r.world.tick(kFrame);
  const int t = r.manager->chosenTrack();
  ASSERT_GE(t, 0);
  ASSERT_LT(t, 3);
  // One index is active, the same in all three lists: with t = 2, Track2, SpawnAI2 and
  // SpawnPlayer2 stay on while those numbered 0 and 1 are off.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.manager->track[static_cast<size_t>(i)]->activeSelf(), i == t) << i;
    EXPECT_EQ(r.manager->posisiSpawn_BalapAI[static_cast<size_t>(i)]->activeSelf(), i == t) << i;
    EXPECT_EQ(r.manager->posisiSpawn_Balap[static_cast<size_t>(i)]->activeSelf(), i == t) << i;
  }
  EXPECT_EQ(r.money->text, "Money: 1250");
  ASSERT_NE(r.manager->opponent(), nullptr);
  int shown = 0;
  for (int i = 0; i < 2; ++i) shown += r.ai(i).activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(r.manager->opponent()->activeSelf());
  EXPECT_EQ(r.manager->opponent()->transform().position(),
            r.manager->posisiSpawn_BalapAI[static_cast<size_t>(t)]->transform().position());
  // The stored selection counts from zero, so 1 picks the second entry, the object named "Motor2".
  EXPECT_EQ(&r.player(), r.manager->motorModels[1].get());
  EXPECT_FALSE(r.manager->motorModels[0]->activeSelf());
  EXPECT_EQ(r.player().transform().position(),
            r.manager->posisiSpawn_Balap[static_cast<size_t>(t)]->transform().position());
  const std::string n = std::to_string(t);
  // Each candidate opponent's set-up says "Track1" before the race starts.
  const std::vector<std::string> startLines = {"Track1", "Track1", n, "SpawnAI" + n, "SpawnPlayer" + n};
  auto info = r.logs.texts(engine::LogLevel::Info);
  ASSERT_GE(info.size(), 5u);
  // Compares a prefix, so further info lines may follow. With t = 2 it is "Track1", "Track1", "2",
  // "SpawnAI2", "SpawnPlayer2".
  EXPECT_EQ(std::vector<std::string>(info.begin(), info.begin() + 5), startLines);
}

TEST(RaceFlow, TheSeedDecidesTrackAndOpponentAndEverySeedGivesAValidPair) {
  std::set<int> tracks;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    RaceWorld r;
    r.build();
    // build() seeds the generator with 7, so the loop's seed has to go in afterwards and before
    // the first tick, where the draw happens. Seeding earlier would give the same track in all
    // twelve worlds.
    r.world.random().seed(seed);
    r.world.tick(kFrame);
    tracks.insert(r.manager->chosenTrack());
    ASSERT_NE(r.manager->opponent(), nullptr);
  }
  EXPECT_GT(tracks.size(), 1u);  // the draw really varies
}

TEST(RaceFlow, ASelectionOutsideTheModelsRacesTheFirstWithOneWarning) {
  RaceWorld r;
  engine::Prefs::setInt("SelectedMotor", 9);
  r.build();
  // Runs three frames rather than one, so a warning repeated per frame would fail the exact
  // comparison below.
  r.world.runFrames(3, kFrame);
  EXPECT_EQ(&r.player(), r.manager->motorModels[0].get());
  // The standings must follow the fallback too, or they would rank a motorbike other than the one
  // being ridden.
  EXPECT_EQ(r.standings->player.get(), r.manager->motorModels[0].get());
  EXPECT_EQ(r.logs.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"\"SelectedMotor\" is 9, outside the 2 motorbikes of this race; racing motorbike 0."});
}

TEST(RaceFlow, MissingTracksOrOpponentsEndTheSetUpWithOneLineAndTheCountdownStillRuns) {
  struct Case {
    const char* name;
    void (*strip)(game::GameManagerRace&);
    const char* line;
  };
  // The lambdas capture nothing, so they convert to the plain function pointer `strip`, and each
  // case carries its own removal.
  const Case cases[] = {
      {"no track", [](game::GameManagerRace& m) { m.track.clear(); },
       "GameManagerRace: no track to race on; the race is not set up."},
      {"no opponent", [](game::GameManagerRace& m) { m.motorAI.clear(); },
       "GameManagerRace: no candidate opponent; the race is not set up."},
  };
  for (const Case& c : cases) {
    RaceWorld r;
    r.build([&](game::GameManagerRace& m, game::RacePosition& s) {
      c.strip(m);
      // build() copies motorAI into the standings before it calls this lambda, so clearing the
      // manager's list alone would leave the two candidates here.
      s.aiPlayers.clear();
    });
    // 4.5 s is past the 4 s countdown, so hitungSelesai must be true even though the set-up
    // stopped early.
    r.world.runSeconds(4.5, kFrame);
    EXPECT_EQ(r.raceErrors(), std::vector<std::string>{c.line}) << c.name;
    EXPECT_TRUE(r.manager->hitungSelesai) << c.name;
    // Null in both cases: without a track no opponent is chosen, although motorAI still holds two
    // candidates.
    EXPECT_EQ(r.manager->opponent(), nullptr) << c.name;
  }
}

TEST(RaceFlow, AnOpponentWithoutAIBikeControlStaysAwayAndThePlayerStillStarts) {
  RaceWorld r;
  r.build([&](game::GameManagerRace& m, game::RacePosition&) {
    // Destroys the component and keeps the object, so motorAI is not empty and the set-up gets as
    // far as the missing controller instead of the "no candidate" refusal.
    for (auto& o : m.motorAI) r.world.destroy(*o->getComponent<game::AIBikeControl>());
  });
  r.world.runSeconds(4.5, kFrame);
  EXPECT_EQ(r.manager->opponent(), nullptr);
  // Both candidates lack the controller, yet a single line is expected.
  ASSERT_EQ(r.raceErrors().size(), 1u);
  EXPECT_NE(r.raceErrors()[0].find("carries no AIBikeControl"), std::string::npos);
  EXPECT_NE(r.manager->playerBike(), nullptr);
  EXPECT_TRUE(r.manager->hitungSelesai);
}

TEST(RaceFlow, TemplateEntriesRaceAsHiddenCopiesAndTheStandingsRankTheCopies) {
  RaceWorld r;
  r.build([&](game::GameManagerRace& m, game::RacePosition& s) {
    auto& motor = r.world.createTemplate("MotorTemplat");
    motor.setTag("Player");
    auto& lawan = r.world.createTemplate("LawanTemplat");
    lawan.addComponent<game::AIBikeControl>().setEnabled(false);
    // One entry per list leaves the random draw no choice, so the checks below hold for whatever
    // seed is set.
    m.motorModels = {&motor};
    m.motorAI = {&lawan};
    // Must name the same template as motorAI, because the standings got their list before this
    // lambda replaced the manager's.
    s.aiPlayers = {&lawan};
  });
  r.world.tick(kFrame);
  ASSERT_NE(r.manager->playerBike(), nullptr);
  EXPECT_FALSE(r.manager->playerBike()->isTemplate());
  EXPECT_EQ(r.standings->player.get(), r.manager->playerBike());
  ASSERT_NE(r.manager->opponent(), nullptr);
  // This entry held the template when the scene was built; now it has to be the copy that really
  // races.
  EXPECT_EQ(r.standings->aiPlayers[0].get(), r.manager->opponent());
  // One copy per template, however often it is asked for.
  EXPECT_EQ(r.manager->racer(r.world.findTemplate("MotorTemplat")), r.manager->playerBike());
}

TEST(RaceFlow, TheFinishScreenButtonsLeaveTheRaceAtTheEndOfTheNextFrameWithTheSettingsSaved) {
  // Pressed between frames (pointer input, a script's call): nothing is cleared inside the
  // press; the next frame ends, the settings are written out, then the scene changes.
  for (const char* target : {"Track", "Garage"}) {
    RaceWorld r;
    r.world.registerScene("Track", [](engine::World& w) { w.createObject("TrackBaru"); });
    r.world.registerScene("Garage", [](engine::World& w) { w.createObject("Garasi"); });
    r.build();
    r.world.tick(kFrame);
    // Leaves one unsaved write behind, so that the pending count can show when the settings are
    // written out.
    engine::Prefs::setInt("SelectedMotor", 1);
    if (std::string(target) == "Track") r.manager->BalapanLagi();
    else r.manager->KembaliKeGarasi();
    // The old scene must outlive the press, since the button's handler belongs to an object in it.
    EXPECT_NE(r.world.find("GameManagerRace"), nullptr) << target;
    EXPECT_GT(r.prefs.store().pendingCount(), 0u) << target;
    r.world.tick(kFrame);
    EXPECT_EQ(r.world.sceneName(), target);
    // The registered scenes create a single object of their own, so a GameManagerRace found here
    // could only be left over from the race.
    EXPECT_EQ(r.world.find("GameManagerRace"), nullptr) << target;
    EXPECT_EQ(r.prefs.store().pendingCount(), 0u) << target;
  }
}

TEST(RaceFlow, TheFinishScreenButtonsLeaveTheRaceWhileTimeStands) {
  for (const char* target : {"Track", "Garage"}) {
    RaceWorld r;
    r.world.registerScene("Track", [](engine::World& w) { w.createObject("TrackBaru"); });
    r.world.registerScene("Garage", [](engine::World& w) { w.createObject("Garasi"); });
    r.build();
    r.world.tick(kFrame);
    // Scene time also stands still once a race is finished, so leaving must not depend on a wait
    // in scaled time: one frame has to be enough.
    r.world.time().timeScale = 0;
    if (std::string(target) == "Track") r.manager->BalapanLagi();
    else r.manager->KembaliKeGarasi();
    r.world.tick(kFrame);
    EXPECT_EQ(r.world.sceneName(), target);
  }
}

}  // namespace
