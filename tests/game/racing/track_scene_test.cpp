// The race scene "Track" as shipped, headless, with a fixed seed: the countdown a second
// apart, the opponent held until "Go!", the place display, the opponent's finish (time
// stops, overlay, finish screen) and, with the player past the finish first instead, 300
// coins once in "PlayerMoney"; the rider of every candidate sits on its motorbike.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/media/rider_pose.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/graphic.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/bike_animation_ai.h"
#include "game/racing/race_manager.h"
#include "game/racing/race_standings.h"

namespace {

constexpr double kFrame = 0.02;

class TrackScene : public ::testing::Test {
 protected:
  engine::ScopedPrefs prefs;
  engine::LogCapture logs;
  engine::World world;
  engine::scene::SceneLoader loader{std::string(RODADUA_SOURCE_DIR) + "/scenes"};
  game::GameManagerRace* manager = nullptr;
  game::RacePosition* standings = nullptr;

  void load(uint64_t seed = 3) {
    world.registerScene("Track", [this](engine::World& w) { loader.load(w, "Track"); });
    world.random().seed(seed);
    world.loadScene("Track");
    ASSERT_EQ(world.sceneName(), "Track");
    manager = world.findComponent<game::GameManagerRace>();
    standings = world.findComponent<game::RacePosition>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(standings, nullptr);
    world.tick(kFrame);
    ASSERT_NE(manager->opponent(), nullptr);
    ASSERT_NE(manager->playerBike(), nullptr);
  }
  std::string text(const char* path) { return world.find(path)->getComponent<engine::ui::Text>()->text; }
  engine::GameObject& opponent() { return *manager->opponent(); }
};

TEST_F(TrackScene, TheCountdownRunsASecondEachAndHoldsTheOpponentUntilGo) {
  load();
  EXPECT_TRUE(logs.texts(engine::LogLevel::Error).empty()) << logs.texts(engine::LogLevel::Error)[0];
  const engine::Vec3 start = opponent().transform().position();
  const char* expected[] = {"3", "2", "1", "Go!"};
  for (int second = 0; second < 4; ++second) {
    world.runSeconds(second == 0 ? 0.48 : 1.0, kFrame);
    EXPECT_EQ(text("Kanvas/Hitung"), expected[second]);
    EXPECT_FALSE(world.find("Kanvas/Gas")->activeSelf());
  }
  EXPECT_LT(engine::distance(opponent().transform().position(), start), 0.3f);
  EXPECT_FALSE(opponent().getComponent<game::AIBikeControl>()->enabled());
  world.runSeconds(0.6, kFrame);
  EXPECT_TRUE(manager->hitungSelesai);
  EXPECT_TRUE(world.find("Kanvas/Gas")->activeSelf());
  EXPECT_TRUE(opponent().getComponent<game::AIBikeControl>()->enabled());
  EXPECT_EQ(text("Kanvas/Posisi").rfind("Race Position: ", 0), 0u);
  EXPECT_EQ(text("Kanvas/Uang"), "Money: 0");
  // The rider sits on the opponent with its hands on the grips.
  auto* rider = opponent().getComponent<game::BikeAnimationAI>();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(rider->ready());
  EXPECT_FALSE(rider->BikeScript->crash);
  auto* pose = rider->player->getComponent<engine::media::RiderPose>();
  EXPECT_LT(engine::distance(pose->worldPoint(pose->joints().hand[0]), rider->IKPoints.leftHand->transform().position()), 0.05f);
}

TEST_F(TrackScene, AnOpponentAtTheFinishStopsTimeAndShowsTheFinishScreen) {
  load();
  world.runSeconds(4.5, kFrame);
  manager->playerBike()->transform().setPosition({0, 0.05f, 630});  // leading, short of the line
  world.tick(kFrame);
  opponent().transform().setPosition({0, 0.05f, 620});
  world.tick(kFrame);
  EXPECT_EQ(world.time().timeScale, 0);
  EXPECT_TRUE(world.find("Kanvas/LayarHitam")->activeSelf());
  EXPECT_TRUE(world.find("Kanvas/FinishBalap")->activeSelf());
  EXPECT_EQ(text("Kanvas/FinishBalap/Deskripsi"), "Wah kamu hebat kamu Juara 1 Selamat ! Kamu Dapat 300coin ");
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney", 0), 300);
}

TEST_F(TrackScene, ThePlayerPastTheFinishFirstGets300CoinsOnce) {
  load();
  world.runSeconds(4.5, kFrame);
  // Ahead of the opponent (which is driving by now) first, then past the line.
  manager->playerBike()->transform().setPosition({0, 0.05f, opponent().transform().position().z + 5});
  world.tick(kFrame);
  manager->playerBike()->transform().setPosition({0, 0.05f, 645});
  world.runFrames(30, kFrame);
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney", 0), 300);
  EXPECT_EQ(logs.count("Dapatkan uang sebesar 300"), 1u);
  EXPECT_TRUE(world.find("Kanvas/FinishBalap")->activeSelf());
  EXPECT_FALSE(world.find("Kanvas/LayarHitam")->activeSelf());
  EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(TrackScene, TheOpponentDrivesItsLoopToTheFinishWhereTimeStopsUnderTheOverlay) {
  load();
  engine::GameObject& bike = opponent();
  auto* control = bike.getComponent<game::AIBikeControl>();
  world.runSeconds(4.5, kFrame);
  ASSERT_TRUE(manager->hitungSelesai);
  // The player stays at the start; the opponent drives the whole loop by itself. It needs
  // about 30 s; 60 s of race means it lost its way.
  const size_t loop = control->waypoints.size();
  ASSERT_GT(loop, 20u);
  int reached = 0;
  int last = control->targetWaypointIndex;
  double t = 0;
  for (; t < 60 && world.time().timeScale != 0; t += kFrame) {
    world.tick(kFrame);
    if (control->targetWaypointIndex != last) ++reached, last = control->targetWaypointIndex;
  }
  ASSERT_EQ(world.time().timeScale, 0) << "the opponent is at " << engine::text::fromVec3(bike.transform().position());
  EXPECT_GT(t, 15);
  EXPECT_GT(reached, static_cast<int>(loop) / 2);  // it followed the waypoints, one after another
  EXPECT_TRUE(world.find("Kanvas/LayarHitam")->activeSelf());
  EXPECT_TRUE(world.find("Kanvas/FinishBalap")->activeSelf());
  EXPECT_EQ(text("Kanvas/FinishBalap/Deskripsi"), "Lumayan Jagolah ya kamu Juara 2 Selamat ! Kamu Dapat 0coin");
  EXPECT_EQ(logs.count("Dapatkan uang sebesar 0"), 1u);
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney", 0), 0);
  // Time stands: nothing moves any more.
  const engine::Vec3 stopped = bike.transform().position();
  world.runFrames(20, kFrame);
  EXPECT_LT(engine::distance(bike.transform().position(), stopped), 1e-3f);
  EXPECT_EQ(logs.count("Dapatkan uang sebesar 0"), 1u);
}

TEST_F(TrackScene, RacingAgainAfterTheOpponentStoppedTimeCountsDownAndRacesAtNormalSpeed) {
  load();
  world.runSeconds(4.5, kFrame);
  opponent().transform().setPosition({0, 0.05f, 620});
  world.tick(kFrame);
  ASSERT_EQ(world.time().timeScale, 0);
  manager->BalapanLagi();  // the finish screen's "Balapan Lagi", between frames
  world.runFrames(2, kFrame);
  manager = world.findComponent<game::GameManagerRace>();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->hitungSelesai);
  EXPECT_FALSE(world.find("Kanvas/FinishBalap")->activeSelf());
  EXPECT_EQ(world.time().timeScale, 1);
  world.runSeconds(4.5, kFrame);
  EXPECT_EQ(text("Kanvas/Hitung"), "Go!");
  EXPECT_TRUE(manager->hitungSelesai);
  EXPECT_TRUE(world.find("Kanvas/Gas")->activeSelf());
}

// Drives `bike` into the left barrier at 60 speed units: the rider is thrown off, the limbs
// fall joined, and after 5 s it sits on the motorbike again, which stands upright.
void crashIntoTheBarrierAndComeBack(engine::World& world, engine::GameObject& bike) {
  auto* control = bike.getComponent<game::AIBikeControl>();
  auto* rider = bike.getComponent<game::BikeAnimationAI>();
  ASSERT_NE(rider, nullptr);
  ASSERT_TRUE(rider->ready());
  // Every track starts with the same straight between barriers 11 m either side of x = 0.
  bike.transform().setPosition({-5, 0.05f, 60});
  bike.transform().setRotation(engine::Quat::euler(0, -90, 0));  // facing the left barrier
  // The upright correction queued last frame would put the old heading back.
  control->myRigidbody->MoveRotation(engine::Quat::euler(0, -90, 0));
  int frames = 0;
  while (!control->crash && frames++ < 60) {
    control->myRigidbody->velocity = bike.transform().forward() * (60 / 2.7f);
    world.tick(kFrame);
  }
  ASSERT_TRUE(control->crash) << "speed " << control->speed;
  engine::GameObject* figure = rider->player.get();
  EXPECT_EQ(figure->parent(), nullptr);
  auto limbs = figure->getComponentsInChildren<engine::Rigidbody>();
  ASSERT_EQ(limbs.size(), 10u);
  for (auto* l : limbs) EXPECT_FALSE(l->isKinematic);
  const float headStart = limbs[1]->transform().position().y;
  world.runSeconds(2, kFrame);
  EXPECT_LT(limbs[1]->transform().position().y, headStart - 0.3f);  // the ragdoll fell
  for (auto* j : figure->getComponentsInChildren<engine::Joint>()) EXPECT_TRUE(j->holding());
  world.runSeconds(3.5, kFrame);
  EXPECT_FALSE(control->crash);
  EXPECT_EQ(figure->parent(), control->bikeSetting.MainBody.get());
  for (auto* l : limbs) EXPECT_TRUE(l->isKinematic);
  // Set straight in the step after the recovery; the push and the springs of that same
  // step may pitch it by a few degrees.
  world.tick(kFrame);
  const engine::Vec3 e = bike.transform().eulerAngles();
  EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 3);
  EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 6);
}

TEST_F(TrackScene, AnOpponentHittingABarrierAtSpeedThrowsItsRiderWhoComesBackAfterFiveSeconds) {
  load();
  auto* control = opponent().getComponent<game::AIBikeControl>();
  control->BotKebut = false;  // held where it starts
  world.runSeconds(4.5, kFrame);
  control->BotKebut = false;  // the driver would turn it back toward its waypoints
  crashIntoTheBarrierAndComeBack(world, opponent());
}

TEST_F(TrackScene, ThePlayersOwnMotorbikeThrowsItsRiderTooWhateverTheChoice) {
  for (int motor = 0; motor < 4; ++motor) {
    SCOPED_TRACE("SelectedMotor " + std::to_string(motor));
    engine::Prefs::setInt("SelectedMotor", motor);
    load();
    world.runSeconds(4.5, kFrame);
    crashIntoTheBarrierAndComeBack(world, *manager->playerBike());
    if (HasFatalFailure()) return;
  }
}

}  // namespace
