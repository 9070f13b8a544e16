// The vehicle's per-step work: the engine-speed cap, the brake slip climb, speed-dependent
// steering, reverse throttle and its speed limit, the push on an airborne motorbike, the
// boost's conditions and length, the control gate and the missing-reference guard.
#include <gtest/gtest.h>

#include <cmath>

#include "bike_fixture.h"

namespace bikes {
namespace {

class Step : public ::testing::Test {
 protected:
  BikeWorld w;
  game::AIBikeControl* bike = nullptr;
  engine::WheelCollider& front() { return *bike->wheels[0].collider; }
  engine::WheelCollider& back() { return *bike->wheels[1].collider; }
  void make(bool automatic = true) {
    bike = &w.bike({0, 0.05f, 0}, [&](game::AIBikeControl& c) { c.bikeSetting.automaticGear = automatic; });
    w.frames(30);  // started and settled on its springs
    bike->activeControl = true;
  }
};

TEST_F(Step, EngineSpeedAbove5500ReadsAs5200) {
  make();
  struct Case {
    float before, after;
  };
  // At rest the driven wheel adds nothing: the step leaves 0.95 of the value.
  for (Case c : {Case{5700, 5700 * 0.95f}, Case{5800, 5200}, Case{9000, 5200}}) {
    bike->motorRPM = c.before;
    w.frames(1);
    EXPECT_NEAR(bike->motorRPM, c.after, 1) << c.before;
  }
}

TEST_F(Step, BrakingWithThrottleClimbsTheBackWheelsSlipTowardSlipBrake) {
  make();
  bike->slip = 1;
  front().brakeTorque = 123;
  bike->brake = true;
  bike->GetInput(0, 1);
  w.frames(1);
  EXPECT_NEAR(bike->slip, 1.02f, 1e-5f);  // 1 % of the gap to 3, back wheel only
  EXPECT_NEAR(back().forwardFriction.stiffness, 1 / 1.02f, 1e-5f);
  EXPECT_NEAR(back().sidewaysFriction.stiffness, 1 / 1.02f, 1e-5f);
  EXPECT_EQ(back().brakeTorque, 8000);
  EXPECT_EQ(front().brakeTorque, 123);  // left as it was
  w.frames(199);
  EXPECT_NEAR(bike->slip, 3 - 2 * std::pow(0.99f, 200.0f), 1e-3f);
  EXPECT_NEAR(back().forwardFriction.stiffness, 1 / bike->slip, 1e-5f);
  EXPECT_EQ(back().motorTorque, 0);
}

TEST_F(Step, TheFirstStepsGripHardAndAZeroSlipNeverDividesByZero) {
  make();
  bike->slip = 0;
  bike->brake = true;  // brake from a standstill with no throttle: slip would stay 0
  bike->GetInput(0, 0);
  w.frames(1);
  EXPECT_TRUE(std::isfinite(back().forwardFriction.stiffness));
  EXPECT_TRUE(std::isfinite(bike->transform().position().y));
}

TEST_F(Step, SteeringIsFullAtLowSpeedAndShrinksWithSpeed) {
  make();
  struct Case {
    float speed, angle;
  };
  for (Case c : {Case{15, 30}, Case{30, 30}, Case{60, 15}, Case{120, 7.5f}, Case{2000, 1}}) {
    bike->GetInput(1, 0);
    BikeWorld::drive(*bike, c.speed);
    w.frames(1);
    EXPECT_NEAR(front().steerAngle, c.angle, 0.02f) << c.speed;
    EXPECT_EQ(back().steerAngle, 0);
  }
}

TEST_F(Step, ReverseInvertsTheThrottleBelow100AndStopsDrivingAt60) {
  make();
  ASSERT_EQ(bike->currentGear, 0);
  bike->GetInput(0, -1);
  w.frames(1);
  EXPECT_TRUE(bike->Backward);
  EXPECT_EQ(bike->accel, 1);  // the throttle drives backwards
  EXPECT_LT(back().motorTorque, 0);

  bike->GetInput(0, -1);
  BikeWorld::drive(*bike, -70);
  w.frames(1);
  EXPECT_EQ(bike->accel, 1);
  EXPECT_EQ(back().motorTorque, 0);  // 60 or more: no drive, a brake instead
  EXPECT_EQ(back().brakeTorque, 2000);

  bike->GetInput(0, -1);
  BikeWorld::drive(*bike, -120);
  w.frames(1);
  EXPECT_EQ(bike->accel, -1);  // above 100 the throttle is left as asked
}

TEST_F(Step, BothWheelsInTheAirPushTheBikeDownTwiceAStep) {
  bike = &w.bike({0, 20, 0});
  w.frames(1);
  bike->myRigidbody->velocity = {};
  w.frames(1);
  // Gravity and two pushes of 10000 on 800 kg over one 0.02 s step.
  EXPECT_NEAR(bike->myRigidbody->velocity.y, -9.81f * 0.02f - 2 * 10000.0f / 800 * 0.02f, 0.01f);
  EXPECT_EQ(bike->myRigidbody->centerOfMass, (Vec3{0, 0.2f, 0}));
  EXPECT_EQ(bike->myRigidbody->angularDrag, 1);
  EXPECT_FALSE(bike->grounded);
  w.frames(150);
  EXPECT_TRUE(bike->grounded);
  EXPECT_EQ(bike->myRigidbody->centerOfMass, (Vec3{0, -0.6f, 0}));
  EXPECT_EQ(bike->myRigidbody->angularDrag, 10);
}

TEST_F(Step, BoostOnlyInGearTwoAndUpAbove50AndItLastsAboutFiveSeconds) {
  make(false);
  bike->NeutralGear = false;
  struct Case {
    int gear;
    float speed;
    bool boosts;
  };
  for (Case c : {Case{1, 80, false}, Case{2, 45, false}, Case{2, 80, true}, Case{4, 80, true}}) {
    bike->currentGear = c.gear;
    bike->powerShift = 100;
    bike->shifmotor = false;
    int boosted = 0;
    for (int i = 0; i < 400; ++i) {
      bike->shift = true;
      BikeWorld::drive(*bike, c.speed);
      w.frames(1);
      if (bike->shifting) ++boosted;
      else if (boosted > 0) break;  // the first boost has run out
    }
    if (!c.boosts) {
      EXPECT_EQ(boosted, 0) << c.gear << " " << c.speed;
      continue;
    }
    // Drains 20 a second from 100; the first turn that finds it at 0 withdraws it, and it
    // comes back once the reserve is over 20 again.
    EXPECT_NEAR(boosted * kFrame, 5.0, 0.1) << c.gear;
    EXPECT_FALSE(bike->shifmotor);
    EXPECT_EQ(bike->curTorque, bike->bikeSetting.bikePower);
  }
}

TEST_F(Step, TheGateClearsEveryRequestWhileControlIsOff) {
  make();
  bike->activeControl = false;
  bike->GetInput(0.5f, 1);
  bike->brake = bike->shift = true;
  w.frames(1);
  EXPECT_EQ(bike->accel, 0);
  EXPECT_EQ(bike->steer, 0);
  EXPECT_FALSE(bike->brake);
  EXPECT_FALSE(bike->shift);
  // Simple mode creeps the throttle up by a step length each step.
  bike->activeControl = true;
  bike->controlMode = game::ControlModeAI::simple;
  bike->accel = 0;
  w.frames(1);
  EXPECT_NEAR(bike->accel, 0.02f, 1e-6f);
}

TEST_F(Step, AGearOutsideTheRatioListDrivesNothingInsteadOfReadingPastIt) {
  make();
  bike->bikeSetting.gears = {-10, 9};
  bike->currentGear = 4;
  bike->GetInput(0, 1);
  w.frames(3);
  EXPECT_EQ(bike->gearRatio(), 0);
  EXPECT_EQ(back().motorTorque, 0);
  EXPECT_TRUE(w.logs.texts(engine::LogLevel::Error).empty());
}

TEST(BikeSetUp, AMissingHandlebarIsOneLineAndTheMotorbikeStaysInactive) {
  BikeWorld w;
  auto& bike = w.bike({0, 0.05f, 0}, [](game::AIBikeControl& c) { c.bikeSetting.bikeSteer.reset(); }, "Motor9");
  w.frames(20);
  EXPECT_FALSE(bike.ready());
  EXPECT_EQ(w.logs.texts(engine::LogLevel::Error),
            (std::vector<std::string>{"AIBikeControl: the motorbike \"Motor9\" has no its handlebar "
                                      "(bikeSetting.bikeSteer); it stays inactive."}));
  EXPECT_EQ(w.world.system<engine::PhysicsWorld>().wheelCount(), 0u);
}

TEST(BikeSetUp, BuildsTwoPhysicsWheelsOnTheCentreLineWithTheSetting) {
  BikeWorld w;
  auto& bike = w.bike({0, 0.05f, 0}, [](game::AIBikeControl& c) {
    c.bikeWheels.wheels.wheelBack->transform().setLocalPosition({0.1f, 0, 0});  // off-centre
    c.bikeSetting.springs = 30000;
    c.bikeSetting.stiffness = 1.1f;
  });
  ASSERT_TRUE(bike.ready());
  auto& back = *bike.wheels[1].collider;
  EXPECT_EQ(back.gameObject().name, "RodaBelakangWheelCollider");
  EXPECT_EQ(back.gameObject().parent(), &bike.gameObject());
  EXPECT_EQ(back.transform().localPosition().x, 0);
  EXPECT_NEAR(back.transform().localPosition().z, -0.72f, 1e-5f);
  EXPECT_EQ(back.suspensionSpring.spring, 30000);
  EXPECT_EQ(back.mass, 1000);
  EXPECT_EQ(back.sidewaysFriction.asymptoteValue, 0.75f);
  EXPECT_EQ(back.forwardFriction.stiffness, 1.1f);
  EXPECT_TRUE(bike.wheels[1].drive);
  EXPECT_EQ(bike.wheels[0].maxSteer, 30);
  EXPECT_EQ(w.world.time().targetFrameRate, 300);
}

}  // namespace
}  // namespace bikes
