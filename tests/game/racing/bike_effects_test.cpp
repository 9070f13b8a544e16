// Lights, sounds and particles: brake lights, engine layers and pitch, the surface table
// (two rows with one tag), dust and skid volumes per wheel, the impact thud, skid marks.
#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "game/racing/skid_marks.h"

namespace bikes {
namespace {

using engine::media::AudioSource;
using engine::media::ParticleSystem;

class Effects : public ::testing::Test {
 protected:
  std::unique_ptr<BikeWorld> w;
  game::AIBikeControl* bike = nullptr;
  void make(const std::string& ground = "street") {
    w = std::make_unique<BikeWorld>(ground);
    bike = &w->bike();
    w->frames(30);
    bike->activeControl = true;
  }
  engine::media::Light& light() { return *bike->bikeLights.brakeLights[0]; }
  AudioSource& sound(int wheel) { return *bike->Particle[static_cast<size_t>(wheel)]->getComponent<AudioSource>(); }
  ParticleSystem& dust(int wheel) { return *bike->Particle[static_cast<size_t>(wheel)]->getComponent<ParticleSystem>(); }
};

TEST_F(Effects, BrakeLightsRiseAtAStandstillAndFallAtSpeed) {
  make();
  light().intensity = 0;
  w->frames(1);
  EXPECT_NEAR(light().intensity, 0.8f, 1e-5f);
  w->frames(1);
  EXPECT_NEAR(light().intensity, 1.52f, 1e-5f);
  light().intensity = 8;
  bike->GetInput(0, 0.5f);
  BikeWorld::drive(*bike, 20);
  w->frames(1);
  EXPECT_NEAR(light().intensity, 7.2f, 1e-4f);
  bike->GetInput(0, -0.5f);  // braking with the throttle back lights them at any speed
  BikeWorld::drive(*bike, 20);
  w->frames(1);
  EXPECT_NEAR(light().intensity, 7.28f, 1e-4f);
}

TEST_F(Effects, EnginePitchIs1Point2AtIdleAnd2Point2AtTheShiftPoint) {
  make();
  bike->currentGear = 1;
  const float stay = 1 / 0.95f;  // at rest the step keeps 0.95 of the engine speed
  bike->motorRPM = 700 * stay;
  w->frames(1);
  EXPECT_NEAR(bike->Pitch, 1.2f, 1e-3f);
  EXPECT_NEAR(bike->bikeSounds.HighEngine->pitch, 1.2f, 1e-3f);
  bike->motorRPM = 4000 * stay;
  float idleBefore = bike->bikeSounds.IdleEngine->volume;
  w->frames(1);
  EXPECT_NEAR(bike->Pitch, 2.2f, 1e-3f);
  // The idle layer heads for 1.8 - 2.2: under zero, so it is silent from here.
  EXPECT_NEAR(bike->bikeSounds.IdleEngine->volume, idleBefore + (-0.4f - idleBefore) * 0.1f, 1e-4f);
  EXPECT_EQ(bike->PitchDelay, bike->Pitch);
  // Below 40 rpm the pitch clamps to 1 and the idle blend runs, pitches untouched.
  bike->motorRPM = 0;
  bike->bikeSounds.IdleEngine->volume = 0;
  w->frames(1);
  EXPECT_EQ(bike->Pitch, 1);
  EXPECT_NEAR(bike->bikeSounds.IdleEngine->volume, 0.1f, 1e-5f);
  EXPECT_NEAR(bike->bikeSounds.HighEngine->pitch, 2.2f, 1e-3f);
}

TEST_F(Effects, AShiftHoldsTheLowLayerForTenStepsAfterAnUpShift) {
  make();
  bike->currentGear = 1;
  bike->shiftDelay = 0;
  bike->ShiftUp();
  ASSERT_EQ(bike->shiftTime, 1);
  bike->GetInput(0, 1);
  int coasting = 0;
  for (int i = 0; i < 15; ++i) {
    bike->motorRPM = 3000;
    float high = bike->bikeSounds.HighEngine->volume;
    w->frames(1);
    if (bike->bikeSounds.HighEngine->volume <= high) ++coasting;
  }
  EXPECT_EQ(coasting, 9);  // the timer reaches 0 in the tenth step, which pulls again
}

TEST_F(Effects, TheLaterOfTwoRowsWithOneTagDecidesDustAndColour) {
  make("tanah");
  bike->bikeSetting.hitGround = {
      {"tanah", false, {"rem", 0}, {"kerikil", 0}, {1, 0, 0, 1}},
      {"tanah", true, {"rem tanah", 0}, {"kerikil tanah", 0}, {0.6f, 0.4f, 0.2f, 1}},
  };
  bike->GetInput(0, 1);
  BikeWorld::drive(*bike, 20);
  w->frames(1);
  ASSERT_TRUE(bike->Particle[0]);
  ASSERT_TRUE(bike->Particle[1]);
  EXPECT_EQ(bike->Particle[1]->name, "WheelParticle");
  EXPECT_EQ(bike->Particle[1]->parent(), &bike->gameObject());
  EXPECT_FALSE(bike->Particle[2]);
  for (int i : {0, 1}) {
    EXPECT_TRUE(dust(i).emission.enabled) << i;
    EXPECT_EQ(dust(i).startColor, (engine::Color{0.6f, 0.4f, 0.2f, 1}));
    EXPECT_EQ(sound(i).volume, 0.5f);
    EXPECT_TRUE(sound(i).isPlaying());
    EXPECT_EQ(sound(i).clip.name, "kerikil tanah");
  }
  // The first row alone: the same ground raises no dust.
  bike->bikeSetting.hitGround.pop_back();
  BikeWorld::drive(*bike, 20);
  w->frames(1);
  EXPECT_FALSE(dust(1).emission.enabled);
  EXPECT_EQ(dust(1).startColor, (engine::Color{1, 0, 0, 1}));
}

TEST_F(Effects, BrakingPlaysTheBackWheelsSkidBySpeedAndLeavesTheFrontAsItWas) {
  make();
  bike->bikeSetting.hitGround = {{"street", false, {"rem", 0}, {"jalan", 0}, {1, 1, 1, 1}}};
  bike->GetInput(0, 0);
  BikeWorld::drive(*bike, 10);
  w->frames(1);  // rolling: both effects made, quiet
  sound(0).volume = 0.25f;
  bike->brake = true;
  BikeWorld::drive(*bike, 30);
  w->frames(1);
  EXPECT_EQ(sound(1).clip.name, "rem");
  EXPECT_NEAR(sound(1).volume, 0.5f, 1e-5f);  // 30 / 60
  EXPECT_TRUE(dust(1).emission.enabled);
  EXPECT_EQ(sound(0).volume, 0.25f);  // front, throttle not back: left as it was
  EXPECT_FALSE(dust(0).emission.enabled);
  bike->brake = true;
  BikeWorld::drive(*bike, 90);
  w->frames(1);
  EXPECT_EQ(sound(1).volume, 1);  // capped
}

TEST_F(Effects, ACollisionPlaysTheImpactSound) {
  make();
  auto& wall = w->world.createObject("Tembok");
  wall.transform().setPosition({0, 1, 3});
  wall.addComponent<engine::BoxCollider>().size = {4, 2, 0.5f};
  BikeWorld::drive(*bike, 30);
  w->frames(40);
  EXPECT_GE(bike->bikeSounds.lowCrash->playCount(), 1u);
}

TEST_F(Effects, SkidMarksFollowContactAndKeepABoundedRing) {
  make();
  auto& marks = bike->wheels[1].collider->gameObject().addComponent<game::SkidMarks>();
  marks.maxMarks = 20;
  bike->GetInput(0, 1);
  for (int i = 0; i < 200; ++i) {
    bike->GetInput(0, 1);
    BikeWorld::drive(*bike, 30);
    w->frames(1);
  }
  EXPECT_GT(marks.laid(), 20);
  EXPECT_EQ(marks.ringSize(), 20u);
  // Airborne: the marks are switched off.
  bike->myRigidbody->velocity = {0, 12, 0};
  w->frames(8);
  EXPECT_FALSE(bike->wheels[1].collider->isGrounded());
  EXPECT_FALSE(marks.enabled());
}

}  // namespace
}  // namespace bikes
