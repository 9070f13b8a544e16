// The driving decision one frame at a time: the open-road choice of boost or brake and the
// handlebar by the side the target lies on, the body's turn, the three distance bands, the
// double advance inside minDistance, the wrap to waypoint 0, the hold before the start
// signal and without a race manager, BotKebut off; the handlebar operations; the manual
// gear keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace bikes {
namespace {

constexpr float kStartY = 0.05f;

// A point `distance` from the start at `degrees` off +Z (positive toward +X, the right).
Vec3 off(float degrees, float distance) {
  const float a = degrees / 57.2957795f;
  return {distance * std::sin(a), kStartY, distance * std::cos(a)};
}

// An opponent whose own frame and step are switched off, so each test calls the decision
// itself after one frame has set the frame time (0.02 s).
struct Decision {
  DriverWorld w;
  game::AIBikeControl* bike = nullptr;

  Decision(const std::vector<Vec3>& targets, int start = 0, bool started = true) {
    for (Vec3 t : targets) w.waypoint(t);
    bike = &w.opponent({0, kStartY, 0}, [&](game::AIBikeControl& c) {
      c.targetWaypointIndex = start;
      c.setEnabled(false);
    });
    w.frames(1);
    // The body settles on its wheels meanwhile; the decision measures from where it stands.
    bike->transform().setPosition({0, kStartY, 0});
    bike->transform().setRotation(engine::Quat::identity());
    if (started) w.go();
  }
};

TEST(Driver, OnTheOpenRoadTheTargetsSideChoosesBoostOrBrakeAndTheHandlebarAndTheBodyTurns) {
  struct Case {
    float degrees;
    bool boost;  // otherwise brake
    float steer;
  };
  // sin 16° = 0.28 is still straight ahead, sin 20° = 0.34 is not; straight on and straight
  // behind (dot 0) both read as "right" and as straight.
  const Case cases[] = {
      {0, true, 0.04f},    {10, true, 0.04f},  {-10, true, -0.04f}, {16, true, 0.04f},
      {-16, true, -0.04f}, {20, false, 0.04f}, {-20, false, -0.04f}, {90, false, 0.04f},
      {-90, false, -0.04f}, {135, false, 0.04f}, {180, true, 0.04f},
  };
  for (const Case& k : cases) {
    Decision d({off(k.degrees, 50)});
    game::AIBikeControl& b = *d.bike;
    b.brake = true;
    b.shift = false;
    b.accel = 0;
    b.Maju();
    const std::string at = std::to_string(k.degrees) + " degrees";
    EXPECT_EQ(b.shift, k.boost) << at;
    EXPECT_EQ(b.brake, !k.boost) << at;
    EXPECT_NEAR(b.steer, k.steer, 1e-6f) << at;
    EXPECT_EQ(b.accel, 1) << at;
    EXPECT_NEAR(b.jarak, 50, 1e-3f) << at;
    EXPECT_EQ(b.targetWaypointIndex, 0) << at;
    // A tenth of the way (dt × 5) toward facing the target.
    if (k.degrees != 180) {
      EXPECT_NEAR(DriverWorld::yaw(b), k.degrees * 0.1f, 0.05f) << at;
    }
  }
}

TEST(Driver, ABoostOnceAskedForStaysAskedForWhileBraking) {
  Decision d({off(90, 50)});
  d.bike->shift = true;
  d.bike->Maju();
  EXPECT_TRUE(d.bike->brake);
  EXPECT_TRUE(d.bike->shift);
}

TEST(Driver, TheDistanceBandsSetTheThrottleAndOnlyTheOpenRoadTouchesTheOtherRequests) {
  struct Case {
    float distance;
    float accel;
    int index;  // target after the decision
    bool openRoad;
  };
  const Case cases[] = {
      {60, 1, 0, true}, {40, 1, 0, true}, {39.9f, 1, 0, false},
      {15, 1, 0, false}, {14.9f, 0.5f, 1, false}, {5, 0.5f, 1, false},
  };
  for (const Case& k : cases) {
    // Straight to the right, at exactly the case's distance.
    Decision d({{k.distance, kStartY, 0}, off(0, 100), off(0, 200)});
    game::AIBikeControl& b = *d.bike;
    b.steer = -0.3f;
    b.brake = false;
    b.shift = true;
    b.Maju();
    const std::string at = std::to_string(k.distance) + " units";
    EXPECT_FLOAT_EQ(b.accel, k.accel) << at;
    EXPECT_EQ(b.targetWaypointIndex, k.index) << at;
    EXPECT_EQ(b.targetWaypoint.get(), d.w.points[static_cast<size_t>(k.index)]) << at;
    EXPECT_EQ(b.brake, k.openRoad) << at;  // off to the right: the open road brakes
    EXPECT_TRUE(b.shift) << at;
    EXPECT_NEAR(b.steer, k.openRoad ? -0.26f : -0.3f, 1e-6f) << at;
  }
}

TEST(Driver, ATargetReachedWithinMinDistanceAdvancesTwiceAndThePastTheLastWrapsToTheFirst) {
  struct Case {
    float distance;
    int start;
    int index;
  };
  // Three waypoints; the first one is moved to the case's distance when it is the target.
  const Case cases[] = {
      {0.05f, 0, 2},  // reached (0.1 or less) and near: waypoint 1 skipped
      {0.1f, 0, 2},   {0.11f, 0, 1}, {0, 0, 2},
      {5, 2, 0},      // near the last: the next target is waypoint 0
      {0.05f, 2, 1},  // reached the last: wraps to 0, and near moves on to 1
  };
  for (const Case& k : cases) {
    std::vector<Vec3> targets{off(0, 100), off(90, 100), off(180, 100)};
    targets[static_cast<size_t>(k.start)] = off(0, k.distance);
    Decision d(targets, k.start);
    d.bike->Maju();
    const std::string at = std::to_string(k.distance) + " from waypoint " + std::to_string(k.start);
    EXPECT_EQ(d.bike->targetWaypointIndex, k.index) << at;
    EXPECT_EQ(d.bike->targetWaypoint.get(), d.w.points[static_cast<size_t>(k.index)]) << at;
  }
}

TEST(Driver, CheckDistanceAndUpdateTargetFollowTheLoopByHand) {
  Decision d({off(0, 50), off(90, 50), off(180, 50)});
  game::AIBikeControl& b = *d.bike;
  EXPECT_EQ(b.lastWaypointIndex, 2);
  b.CheckDistanceToWaypoint(0.2f);
  EXPECT_EQ(b.targetWaypointIndex, 0);
  for (int expected : {1, 2, 0, 1}) {
    b.CheckDistanceToWaypoint(0.1f);
    EXPECT_EQ(b.targetWaypointIndex, expected);
    EXPECT_EQ(b.targetWaypoint.get(), d.w.points[static_cast<size_t>(expected)]);
  }
  b.targetWaypointIndex = 7;
  b.UpdateTargetWaypoint();
  EXPECT_EQ(b.targetWaypointIndex, 0);
  EXPECT_TRUE(d.w.logs.texts(engine::LogLevel::Error).empty());
}

TEST(Driver, BeforeTheStartSignalTheRequestsAreHeldAtZeroAndNothingTurnsOrAdvances) {
  Decision d({off(0, 0.05f), off(90, 50)}, 0, false);
  game::AIBikeControl& b = *d.bike;
  b.accel = 1;
  b.brake = true;
  b.shift = true;
  b.steer = 0.3f;
  b.Maju();
  EXPECT_EQ(b.accel, 0);
  EXPECT_FALSE(b.brake);
  EXPECT_FALSE(b.shift);
  EXPECT_EQ(b.steer, 0.3f);
  EXPECT_EQ(b.targetWaypointIndex, 0);
  EXPECT_EQ(b.jarak, 0);
  EXPECT_NEAR(DriverWorld::yaw(b), 0, 1e-4f);
  EXPECT_TRUE(d.w.logs.texts(engine::LogLevel::Warning).empty());

  d.w.go();
  b.Maju();
  EXPECT_EQ(b.targetWaypointIndex, 0);  // reached and near: on twice round a loop of two
}

TEST(Driver, WithoutBotKebutTheDecisionLeavesEverythingAsItWas) {
  Decision d({off(90, 50)});
  game::AIBikeControl& b = *d.bike;
  b.BotKebut = false;
  b.accel = 0.7f;
  b.brake = true;
  b.shift = true;
  b.steer = 0.3f;
  b.Maju();
  EXPECT_EQ(b.accel, 0.7f);
  EXPECT_TRUE(b.brake);
  EXPECT_TRUE(b.shift);
  EXPECT_EQ(b.steer, 0.3f);
  EXPECT_EQ(b.jarak, 0);
  EXPECT_NEAR(DriverWorld::yaw(b), 0, 1e-4f);
}

TEST(Driver, AMissingRaceManagerReadsAsNotStartedWithOneLineForEachCause) {
  Decision d({off(0, 50)});
  game::AIBikeControl& b = *d.bike;
  const std::string noManager =
      "AIBikeControl: the motorbike \"Motor\" has no race manager (gameManagerInGame); it waits as if the race "
      "had not started.";
  const std::string notStarted =
      "AIBikeControl: the motorbike \"Motor\" has a race manager that has not started; it waits as if the race "
      "had not started.";
  auto holds = [&](const char* when) {
    b.accel = 1;
    b.shift = true;
    for (int i = 0; i < 3; ++i) b.Maju();
    EXPECT_EQ(b.accel, 0) << when;
    EXPECT_FALSE(b.shift) << when;
  };

  b.gameManagerInGame.reset();
  holds("no reference");
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Warning), std::vector<std::string>{noManager});

  // An object without the race manager on it is no race manager either: nothing new said.
  auto& stranger = d.w.world.createObject("BukanManajer");
  b.gameManagerInGame = &stranger;
  holds("an object without a race manager");
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Warning).size(), 1u);

  b.gameManagerInGame = &d.w.manager->gameObject();
  d.w.manager->instance.reset();
  holds("a manager that has not started");
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Warning), (std::vector<std::string>{noManager, notStarted}));

  d.w.manager->instance = d.w.manager;
  b.Maju();
  EXPECT_EQ(b.accel, 1);

  // The manager goes away during the race: held again, said again once.
  d.w.world.destroy(d.w.manager->gameObject());
  d.w.frames(1);
  holds("the manager removed");
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Warning), (std::vector<std::string>{noManager, notStarted, noManager}));
}

TEST(Driver, AWaypointListChangedUnderTheMotorbikeLeavesItWithoutATargetAndHolding) {
  Decision d({off(0, 5), off(90, 50), off(180, 50)});
  game::AIBikeControl& b = *d.bike;
  d.w.logs.clear();
  b.waypoints.resize(1);  // the loop shrinks after the set-up
  b.Maju();               // near: asks for waypoint 1
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Error),
            std::vector<std::string>{"AIBikeControl: the motorbike \"Motor\" has no waypoint 1 among its 1; it has no target."});
  EXPECT_FALSE(b.targetWaypoint);
  b.accel = 1;
  b.Maju();
  EXPECT_EQ(b.accel, 0);
  EXPECT_EQ(d.w.logs.texts(engine::LogLevel::Error).size(), 1u);
}

TEST(Handlebar, TheOperationsStepByTheirRateAndSettleOnTheirLimitTheCallAfter) {
  struct Case {
    const char* name;
    std::function<void(game::AIBikeControl&)> op;
    float from, first, second;
  };
  // kecepatanBelok 2.5 at 0.02 s a frame: 0.05 a call.
  const Case cases[] = {
      {"BelokKiri", &game::AIBikeControl::BelokKiri, -0.98f, -1.03f, -1},
      {"BelokKiri", &game::AIBikeControl::BelokKiri, 0, -0.05f, -0.1f},
      {"BelokKanan", &game::AIBikeControl::BelokKanan, 0.98f, 1.03f, 1},
      {"BelokKanan", &game::AIBikeControl::BelokKanan, -1.5f, -1.45f, -1.4f},
      {"BelokKananTajam", &game::AIBikeControl::BelokKananTajam, 3.98f, 4.03f, 4},
      {"BelokKananTajam", &game::AIBikeControl::BelokKananTajam, 1, 1.05f, 1.1f},
      {"Lurusin", &game::AIBikeControl::Lurusin, 0.5f, 0.45f, 0.4f},
      {"Lurusin", &game::AIBikeControl::Lurusin, -0.5f, -0.45f, -0.4f},
      {"Lurusin", &game::AIBikeControl::Lurusin, 0.21f, 0.16f, 0},
      {"Lurusin", &game::AIBikeControl::Lurusin, -0.2f, 0, 0},
  };
  Decision d({off(0, 50)});
  game::AIBikeControl& b = *d.bike;
  b.kecepatanBelok = 2.5f;
  for (const Case& k : cases) {
    b.steer = k.from;
    k.op(b);
    EXPECT_NEAR(b.steer, k.first, 1e-5f) << k.name << " from " << k.from;
    k.op(b);
    EXPECT_NEAR(b.steer, k.second, 1e-5f) << k.name << " from " << k.from;
  }
  b.GetInput(-0.4f, 0.8f);
  EXPECT_EQ(b.steer, -0.4f);
  EXPECT_EQ(b.accel, 0.8f);
}

// The gear keys run in the motorbike's own frame; the driver is off so only the keys act.
struct GearKeys : ::testing::Test {
  DriverWorld w;
  game::AIBikeControl* bike = nullptr;
  void make(bool automatic, bool control) {
    bike = &w.opponent({0, kStartY, 0}, [&](game::AIBikeControl& c) {
      c.BotKebut = false;
      c.activeControl = control;
      c.bikeSetting.automaticGear = automatic;
    });
    w.frames(60);  // past any shift delay
  }
  void press(const char* key) {
    w.world.input().pressKey(key);
    w.frames(1);
    w.world.input().releaseKey(key);
  }
};

TEST_F(GearKeys, PageUpAndPageDownShiftAManualGearbox) {
  make(false, true);
  ASSERT_TRUE(bike->NeutralGear);
  press("page up");
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_FALSE(bike->NeutralGear);
  w.frames(60);
  press("page down");
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->NeutralGear);
  w.frames(10);
  press("page down");
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_FALSE(bike->NeutralGear);  // reverse
}

TEST_F(GearKeys, BothKeysInOneFrameShiftUpFirstAndTheDelayRefusesTheDown) {
  make(false, true);
  bike->currentGear = 2;
  bike->NeutralGear = false;
  w.world.input().pressKey("page up");
  w.world.input().pressKey("page down");
  w.frames(1);
  EXPECT_EQ(bike->currentGear, 3);
}

TEST(GearKey, DoesNothingWithTheAutomaticGearboxOrWithoutControl) {
  for (bool automatic : {true, false}) {
    DriverWorld fresh;
    auto& b = fresh.opponent({0, kStartY, 0}, [&](game::AIBikeControl& c) {
      c.BotKebut = false;
      c.activeControl = automatic;  // automatic with control, manual without
      c.bikeSetting.automaticGear = automatic;
    });
    fresh.frames(60);
    const int gear = b.currentGear;
    const bool neutral = b.NeutralGear;
    fresh.world.input().pressKey("page up");
    fresh.frames(1);
    fresh.world.input().releaseKey("page up");
    EXPECT_EQ(b.currentGear, gear) << (automatic ? "automatic" : "manual without control");
    EXPECT_EQ(b.NeutralGear, neutral);
  }
}

}  // namespace
}  // namespace bikes
