// The gearbox: the manual box's neutral / gear 1 / reverse sequence, the shift delays on the
// scene clock, the silent top gear, the click and the shift-sound timer.
#include <gtest/gtest.h>

#include "bike_fixture.h"

namespace bikes {
namespace {

class Gearbox : public ::testing::Test {
 protected:
  BikeWorld w;
  game::AIBikeControl* bike = nullptr;
  void SetUp() override {
    bike = &w.bike({0, 0.05f, 0}, [](game::AIBikeControl& c) { c.bikeSetting.automaticGear = false; });
    // Only the shifts are under test: the steps would not shift a manual box anyway.
    bike->setEnabled(false);
  }
  uint64_t clicks() const { return bike->bikeSounds.switchGear->playCount(); }
  // Lets scene time pass.
  void wait(double seconds) { w.world.runSeconds(seconds, 0.01); }
};

TEST_F(Gearbox, ManualBoxStartsInNeutralThenGearOneThenBackToNeutralThenReverse) {
  ASSERT_TRUE(bike->ready());
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->NeutralGear);
  bike->ShiftUp();
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_FALSE(bike->NeutralGear);
  wait(1.05);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->NeutralGear);
  wait(0.15);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_FALSE(bike->NeutralGear);  // reverse
  wait(0.15);
  uint64_t before = clicks();
  bike->ShiftDown();  // nothing below reverse
  EXPECT_EQ(clicks(), before);
  EXPECT_FALSE(bike->NeutralGear);
  bike->ShiftUp();  // reverse -> neutral
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->NeutralGear);
  EXPECT_EQ(clicks(), 4u);
}

TEST_F(Gearbox, AnUpShiftLocksShiftsForOneSecondADownShiftForATenth) {
  bike->NeutralGear = false;
  bike->currentGear = 2;
  bike->ShiftUp();
  ASSERT_EQ(bike->currentGear, 3);
  EXPECT_FLOAT_EQ(bike->shiftTime, 1);
  wait(0.5);
  bike->ShiftUp();
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 3);
  wait(0.45);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 3);  // 0.95 s: still locked
  wait(0.1);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 2);
  EXPECT_FLOAT_EQ(bike->shiftTime, 2);
  wait(0.05);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 2);
  wait(0.06);
  bike->ShiftDown();
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_EQ(clicks(), 3u);
}

TEST_F(Gearbox, TopGearTakesNoShiftUpAndPlaysNoClick) {
  bike->NeutralGear = false;
  bike->currentGear = 5;
  bike->ShiftUp();
  EXPECT_EQ(bike->currentGear, 5);
  EXPECT_EQ(clicks(), 0u);
  EXPECT_FLOAT_EQ(bike->shiftTime, 0);
}

TEST(AutomaticGearbox, HasNoNeutralAndShiftsFromRestIntoGearOne) {
  BikeWorld w;
  auto& bike = w.bike();
  EXPECT_FALSE(bike.NeutralGear);
  bike.activeControl = true;
  w.frames(1);  // started: its steps run from the next frame
  bike.GetInput(0, 1);
  w.frames(1);
  EXPECT_EQ(bike.currentGear, 1);
  // Pulling back at a standstill in gear 1 goes into reverse (after the lock).
  w.frames(55);
  bike.GetInput(0, -1);
  bike.myRigidbody->velocity = {};
  w.frames(1);
  EXPECT_EQ(bike.currentGear, 0);
}

}  // namespace
}  // namespace bikes
