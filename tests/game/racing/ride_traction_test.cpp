// The shipped motorbikes on the free ride's straight: under full throttle the driven back
// wheel turns only a little faster than the road, so the engine speed (which follows that
// wheel) climbs through the gears at the speeds the ratios give, not a gear a second;
// letting go of the throttle slows the motorbike gently on rolling wheels, and only the
// brake locks the back wheel into a skid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/free_ride_manager.h"

namespace {

constexpr double kFrame = 0.02;
constexpr float kPi = 3.14159265f;

class RideTraction : public ::testing::Test {
 protected:
  engine::ScopedPrefs prefs;
  engine::LogCapture logs;
  engine::World world;
  engine::scene::SceneLoader loader{std::string(RODADUA_SOURCE_DIR) + "/scenes"};
  game::AIBikeControl* bike = nullptr;

  void ride(int motor) {
    engine::Prefs::setInt("SelectedMotor", motor);
    world.registerScene("Simple", [this](engine::World& w) { loader.load(w, "Simple"); });
    world.loadScene("Simple");
    auto* manager = world.findComponent<game::FreeRideManager>();
    ASSERT_NE(manager, nullptr);
    bike = manager->ridden();
    ASSERT_NE(bike, nullptr);
    world.runFrames(25, kFrame);  // settle on the springs
  }
  engine::WheelCollider& wheel(int i) { return *bike->wheels[static_cast<size_t>(i)].collider.get(); }
  // The back wheel's speed over the road's, both as the wheel's turning rate.
  float backOverRoad() {
    const float road = bike->myRigidbody.get()->velocity.length() / (2 * kPi * wheel(1).radius) * 60;
    return road > 0 ? wheel(1).rpm() / road : 0;
  }
  float slip(int i) {
    engine::WheelHit hit;
    return wheel(i).GetGroundHit(hit) ? hit.forwardSlip : 0;
  }
  // Full throttle up the straight until the motorbike passes `z`; the gear is noted when the
  // readout first reaches 20, 40 and 60.
  struct Run {
    float mostAhead = 0, worstSlip = 0;
    int shifts = 0;
    int gearAt[3] = {-1, -1, -1};
  };
  Run throttleTo(float z) {
    Run run;
    world.input().setAxis("Vertical", 1);
    int gear = bike->currentGear;
    for (int i = 0; i < 1500 && bike->transform().position().z < z; ++i) {
      world.tick(kFrame);
      if (bike->currentGear != gear) ++run.shifts;
      gear = bike->currentGear;
      for (int k = 0; k < 3; ++k)
        if (run.gearAt[k] < 0 && bike->speed >= 20.0f * static_cast<float>(k + 1)) run.gearAt[k] = gear;
      if (bike->speed > 10) {
        run.mostAhead = std::max(run.mostAhead, backOverRoad());
        run.worstSlip = std::max(run.worstSlip, std::fabs(slip(1)));
      }
    }
    return run;
  }
};

TEST_F(RideTraction, FullThrottleKeepsTheBackWheelNearTheRoadAndShiftsAtTheEnginesSpeeds) {
  // Each motorbike has its own power and shift point; the sport one (index 2) holds first
  // gear a little longer.
  struct Case {
    int motor;
    int gearAt40;
  } cases[] = {{0, 2}, {1, 2}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    ride(c.motor);
    const std::string what = "motorbike " + std::to_string(c.motor);
    Run run = throttleTo(175);
    EXPECT_GT(bike->speed, 60) << what;
    EXPECT_LT(run.mostAhead, 1.25f) << what;  // was 3 to 10 times the road
    EXPECT_LT(run.worstSlip, 0.2f) << what;
    EXPECT_EQ(run.gearAt[0], 1) << what;  // was gear 3 at 20
    EXPECT_EQ(run.gearAt[1], c.gearAt40) << what;
    EXPECT_EQ(run.gearAt[2], c.gearAt40 + 1) << what;
    EXPECT_LE(run.shifts, 4) << what;  // into 1 from rest, then 2, 3, perhaps 4
    EXPECT_TRUE(logs.texts(engine::LogLevel::Error).empty()) << what;
  }
}

TEST_F(RideTraction, LettingGoRollsOnGentlyAndOnlyTheBrakeSkidsTheBackWheel) {
  ride(0);
  throttleTo(60);
  const float before = bike->speed;
  ASSERT_GT(before, 50);

  world.input().setAxis("Vertical", 0);
  float worstLift = 0;
  for (int i = 0; i < 50; ++i) {
    world.tick(kFrame);
    worstLift = std::max({worstLift, std::fabs(slip(0)), std::fabs(slip(1))});
  }
  // Engine braking, about a tenth of g, with both wheels rolling: no skid mark. (It used to
  // lock both wheels the moment the throttle was let go.)
  EXPECT_LT(worstLift, 0.05f);
  EXPECT_LT(bike->speed, before - 1);
  EXPECT_GT(bike->speed, before - 6);
  EXPECT_GT(wheel(0).rpm(), 0.9f * wheel(1).rpm());

  world.input().pressKey("space");  // the back brake, held hard
  float hardest = 0;
  const float braking = bike->speed;
  for (int i = 0; i < 50; ++i) {
    world.tick(kFrame);
    hardest = std::min(hardest, slip(1));
  }
  EXPECT_LT(hardest, -0.4f);  // the back tyre slides: a dark skid mark
  EXPECT_LT(bike->speed, braking - 10);
}

}  // namespace
