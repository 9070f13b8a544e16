// The opponent's rider: the animator parameters from the motorbike, the IK pass's goals,
// the crash probe (only above 50, never on the motorbike's own parts), the ragdoll
// thrown off and the rider back in the saddle after the rest time with the motorbike
// upright on its heading and pushed once; a missing reference.
#include <gtest/gtest.h>

#include <cmath>

#include "rider_fixture.h"

namespace {

using bikes::kFrame;
using engine::Vec3;
using engine::media::AvatarIKGoal;

struct RiderWorld : bikes::BikeWorld {
  game::AIBikeControl* bike = nullptr;
  riders::Rider rider;
  // `drives`: the motorbike's controller runs (physics speed); otherwise its fields are
  // set by the test and nothing overwrites them.
  explicit RiderWorld(bool drives = false, Vec3 at = {0, 0.05f, 0}) {
    bike = &BikeWorld::bike(at, [&](game::AIBikeControl& c) {
      c.setEnabled(drives);
      rider = riders::addRider(*this, c);
    });
  }
  engine::GameObject& barrier(float z) {
    auto& o = world.createObject("Pembatas");
    o.transform().setPosition({0, 1, z});
    o.addComponent<engine::BoxCollider>().size = {4, 2, 0.5f};
    return o;
  }
  bool seated() const { return rider.figure->parent() == bike->bikeSetting.MainBody.get(); }
  bool limbsKinematic() const {
    for (auto* l : rider.limbs)
      if (!l->getComponent<engine::Rigidbody>()->isKinematic) return false;
    return true;
  }
};

TEST(Rider, TheAnimatorFollowsTheMotorbike) {
  RiderWorld w;
  w.bike->speed = 80;
  w.bike->steer = 0.5f;
  w.frames(2);
  EXPECT_FLOAT_EQ(w.rider.animator->getFloat("speed"), 80);
  EXPECT_FLOAT_EQ(w.rider.animator->getFloat("right"), 0.5f);
  EXPECT_TRUE(w.rider.animator->getBool("grounded"));
  // Slow: the steer animation eases back to straight (10 per second).
  w.bike->speed = 20;
  w.frames(1);
  EXPECT_NEAR(w.rider.animator->getFloat("right"), 0.3f, 1e-5f);
  // Riding backwards in reverse reads as negative speed.
  w.bike->currentGear = 0;
  w.bike->Backward = true;
  w.bike->speed = 3;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.rider.animator->getFloat("speed"), -3);
}

TEST(Rider, AHopShorterThanAFifthOfASecondKeepsTheGroundedPose) {
  struct Case {
    int airborneFrames;
    bool grounded;
  };
  for (Case c : {Case{5, true}, Case{9, true}, Case{10, false}, Case{15, false}}) {
    RiderWorld w;
    w.frames(2);
    w.bike->grounded = false;
    w.frames(c.airborneFrames);
    EXPECT_EQ(w.rider.animator->getBool("grounded"), c.grounded) << c.airborneFrames;
    w.bike->grounded = true;
    w.frames(1);
    EXPECT_TRUE(w.rider.animator->getBool("grounded"));
  }
}

TEST(Rider, IKOffClearsOnlyTheRightHandsWeights) {
  RiderWorld w;
  w.rider.ai->ikActive = true;
  w.bike->speed = 40;
  w.frames(2);
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot})
    EXPECT_EQ(w.rider.animator->getIKPositionWeight(g), 1);
  w.rider.ai->ikActive = false;
  w.frames(1);
  EXPECT_EQ(w.rider.animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0);
  EXPECT_EQ(w.rider.animator->getIKRotationWeight(AvatarIKGoal::RightHand), 0);
  for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot})
    EXPECT_EQ(w.rider.animator->getIKPositionWeight(g), 1);
}

TEST(Rider, GoalsPinHandsAndFeetToGripsAndPegsAndThePoseReachesThem) {
  struct Case {
    const char* name;
    float speed;
    int gear;
    bool backward;
    bool right, leftFoot;  // which goals this pass sets besides the left hand
  };
  const Case cases[] = {
      {"fast", 60, 2, false, true, true},
      {"slow: no left foot", 20, 1, false, true, false},
      {"backwards: left hand only", 5, 0, true, false, false},
  };
  for (const Case& c : cases) {
    RiderWorld w;
    w.rider.ai->ikActive = true;
    w.bike->speed = c.speed;
    w.bike->currentGear = c.gear;
    w.bike->Backward = c.backward;
    w.frames(2);
    auto* a = w.rider.animator;
    const auto& ik = w.rider.ai->IKPoints;
    EXPECT_EQ(a->getIKPosition(AvatarIKGoal::LeftHand), ik.leftHand->transform().position()) << c.name;
    EXPECT_EQ(a->getIKPosition(AvatarIKGoal::RightHand) == ik.rightHand->transform().position(), c.right) << c.name;
    EXPECT_EQ(a->getIKPosition(AvatarIKGoal::RightFoot) == ik.rightFoot->transform().position(), c.right) << c.name;
    EXPECT_EQ(a->getIKPosition(AvatarIKGoal::LeftFoot) == ik.leftFoot->transform().position(), c.leftFoot) << c.name;
    // The figure's left hand lies on the grip (the solver reaches it).
    const Vec3 hand = w.rider.pose->worldPoint(w.rider.pose->joints().hand[0]);
    EXPECT_LT(engine::distance(hand, ik.leftHand->transform().position()), 0.01f) << c.name;
  }
}

// A limb whose goal the pass leaves alone takes the figure's own seated pose: it never
// reaches for the world origin (where a goal starts) nor for a peg the motorbike has left.
TEST(Rider, ALimbWithoutAGoalThisPassKeepsTheFiguresOwnPose) {
  struct Case {
    const char* name;
    float speed;
    int gear;
    bool backward;
  };
  const Case cases[] = {
      {"slow from the start", 20, 1, false},
      {"fast, then slow far on", 60, 2, false},
      {"backwards", 5, 0, true},
  };
  for (const Case& c : cases) {
    // Far from the origin, so a limb reaching for it would stretch out flat behind.
    RiderWorld w(false, {0, 0.05f, 80});
    w.rider.ai->ikActive = true;
    w.bike->speed = c.speed;
    w.bike->currentGear = c.gear;
    w.bike->Backward = c.backward;
    w.frames(2);
    if (c.speed > 30) {
      // The left foot was on its peg; then the motorbike moves on 20 m and slows down.
      w.bike->speed = 20;
      w.bike->currentGear = 1;
      w.bike->transform().setPosition({0, 0.05f, 100});
      w.bike->myRigidbody->MovePosition({0, 0.05f, 100});
      w.frames(2);
    }
    const auto& j = w.rider.pose->joints();
    for (int s = 0; s < 2; ++s) {
      // Feet hang well below the hips, a little forward; never stretched out backwards.
      EXPECT_LT(j.foot[s].y, j.hip[s].y - 0.4f) << c.name << " foot " << s;
      EXPECT_GT(j.foot[s].z, j.hip[s].z - 0.2f) << c.name << " foot " << s;
      // Hands stay in front of the shoulders.
      EXPECT_GT(j.hand[s].z, j.shoulder[s].z) << c.name << " hand " << s;
    }
  }
}

TEST(Rider, AProbeHitThrowsTheRiderOffOnlyAboveFifty) {
  for (float speed : {40.0f, 50.0f, 60.0f}) {
    RiderWorld w;
    w.barrier(1.6f);  // 0.35 ahead of the probe point
    w.frames(2);
    w.bike->speed = speed;
    w.frames(1);
    EXPECT_EQ(w.bike->crash, speed > 50) << speed;
    EXPECT_EQ(w.seated(), speed <= 50) << speed;
    EXPECT_EQ(w.rider.crashSound->playCount(), speed > 50 ? 1u : 0u) << speed;
  }
}

TEST(Rider, TheMotorbikesOwnPartsNeverCountAsACrash) {
  RiderWorld w;
  // A part of the motorbike itself right in front of the probe.
  auto& fairing = w.child(*w.bike->bikeSetting.MainBody, "Spakbor", {0, 0.9f, 1.3f});
  fairing.addComponent<engine::BoxCollider>().size = {0.4f, 0.4f, 0.2f};
  w.frames(2);
  w.bike->speed = 90;
  w.frames(3);
  EXPECT_FALSE(w.bike->crash);
  EXPECT_TRUE(w.seated());
}

TEST(Rider, ACrashAtSixtyRagdollsTheRiderAndFiveSecondsLaterTheMotorbikeStandsOnItsHeading) {
  // The motorbike rides (its physics), heading 30 degrees to the right, into a wall.
  RiderWorld w(true);
  w.bike->transform().setRotation(engine::Quat::euler(0, 30, 0));
  const Vec3 ahead = w.bike->transform().forward();
  auto& wall = w.world.createObject("Tembok");
  wall.transform().setPosition(ahead * 6 + Vec3{0, 1, 0});
  wall.transform().setRotation(engine::Quat::euler(0, 30, 0));
  wall.addComponent<engine::BoxCollider>().size = {6, 2, 0.5f};
  w.frames(5);
  int frames = 0;
  while (!w.bike->crash && frames++ < 100) {
    bikes::BikeWorld::drive(*w.bike, 60);
    w.frames(1);
  }
  ASSERT_TRUE(w.bike->crash);
  EXPECT_FALSE(w.seated());
  EXPECT_FALSE(w.limbsKinematic());
  EXPECT_FALSE(w.rider.animator->enabled());
  EXPECT_EQ(w.rider.crashSound->playCount(), 1u);
  const Vec3 thrownAt = w.rider.limbs[0]->transform().position();
  // Knock the motorbike over while the rider lies: recovery must set it straight.
  w.bike->myRigidbody->angularVelocity = {0, 0, 3};
  w.world.runSeconds(4.5, kFrame);
  EXPECT_TRUE(w.bike->crash);
  EXPECT_LT(w.rider.limbs[0]->transform().position().y, thrownAt.y);  // it fell
  EXPECT_EQ(w.rider.crashSound->playCount(), 1u);
  w.world.runSeconds(0.6, kFrame);
  EXPECT_FALSE(w.bike->crash);
  EXPECT_TRUE(w.seated());
  EXPECT_TRUE(w.limbsKinematic());
  EXPECT_TRUE(w.rider.animator->enabled());
  EXPECT_EQ(w.rider.figure->transform().localPosition(), w.rider.ai->myPosition);
  w.frames(1);  // the physics step carries out the recovery's rotation
  const Vec3 e = w.bike->transform().eulerAngles();
  const float yaw = w.rider.ai->transform().eulerAngles().y;
  EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 2) << "roll";
  EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 2) << "pitch";
  EXPECT_NEAR(e.y, yaw, 2);
}

TEST(Rider, RecoveryPushesTheMotorbikeUpOnceAndClearsTheCrash) {
  // Two motorbikes at rest, alike but for the crash flag: the difference is the push.
  RiderWorld plain, crashed;
  plain.frames(30);
  crashed.frames(30);
  crashed.bike->crash = true;
  plain.frames(2);
  crashed.frames(2);
  EXPECT_FALSE(crashed.bike->crash);
  // 10000 N over one 0.02 s step on 800 kg: 0.25 m/s more upward speed.
  const float kick = crashed.bike->myRigidbody->velocity.y - plain.bike->myRigidbody->velocity.y;
  EXPECT_NEAR(kick, 0.25f, 0.03f);
  // Once: it comes down again like any thrown body, no second push.
  plain.frames(3);
  crashed.frames(3);
  EXPECT_LT(crashed.bike->myRigidbody->velocity.y - plain.bike->myRigidbody->velocity.y, kick - 0.1f);
}

TEST(Rider, WithoutAMotorbikeTheRiderIsLeftAsItIsWithOneError) {
  bikes::BikeWorld w;
  auto& o = w.world.createObject("Pengendara");
  o.addComponent<engine::media::Animator>();
  auto& ai = o.addComponent<game::BikeAnimationAI>();
  ai.player = &o;
  w.frames(3);
  EXPECT_FALSE(ai.ready());
  EXPECT_EQ(w.logs.texts(engine::LogLevel::Error),
            std::vector<std::string>{"BikeAnimationAI on \"Pengendara\": no motorbike (myBike); the rider stays as it is."});
}

}  // namespace
