// Wheels: the friction curve's shape, a two-wheeled body settling on its springs, driving,
// braking, steering, disabled wheels, a ramp taken at speed, and the scene fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_loader.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::WheelCollider;
using engine::WheelFrictionCurve;
using engine::WheelHit;

constexpr float kMass = 600;
constexpr float kSpring = 35000;

// A motorbike-like body: a box that rides above the floor on two in-line wheels with the
// game's default wheel settings, its roll locked so it stays up.
class Wheels : public PhysicsTest {
 protected:
  engine::Rigidbody* body = nullptr;
  WheelCollider* front = nullptr;
  WheelCollider* back = nullptr;

  void SetUp() override { floor(); }

  void bike(Vec3 at = {0, 0.05f, 0}) {
    auto& o = make("Bike", at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.center = {0, 0.9f, 0};
    box.size = {0.5f, 0.8f, 1.8f};
    body = &o.addComponent<engine::Rigidbody>();
    body->mass = kMass;
    body->constraints = engine::RigidbodyConstraints::FreezeLocalRotationZ;
    front = &wheel(o, "Front", 0.7f);
    back = &wheel(o, "Back", -0.7f);
  }
  WheelCollider& wheel(engine::GameObject& parent, const std::string& name, float z) {
    auto& o = world.createObject(name, &parent);
    o.transform().setLocalPosition({0, 0.45f, z});
    auto& w = o.addComponent<WheelCollider>();
    w.radius = 0.3f;
    w.mass = 1000;
    w.suspensionDistance = 0.2f;
    w.suspensionSpring.spring = kSpring;
    w.suspensionSpring.damper = 4000;
    return w;
  }
  engine::Vec3 position() const { return body->transform().position(); }
  float yaw() const { return body->transform().eulerAngles().y; }
};

TEST(WheelFriction, CurveRisesToItsPeakFallsToTheAsymptoteAndStaysFlat) {
  WheelFrictionCurve forward{0.4f, 1, 0.8f, 0.5f, 1};
  struct Case {
    float slip, grip;
  };
  for (Case c : {Case{0, 0}, Case{0.2f, 0.75f}, Case{0.4f, 1}, Case{0.6f, 0.75f}, Case{0.8f, 0.5f},
                 Case{3, 0.5f}, Case{-0.2f, 0.75f}, Case{-0.4f, 1}, Case{-5, 0.5f}}) {
    SCOPED_TRACE(c.slip);
    EXPECT_NEAR(forward.evaluate(c.slip), c.grip, 1e-5f);
  }
  // Rising means gripping from the first bit of slip.
  EXPECT_GT(forward.evaluate(0.01f), 0.04f);
  forward.stiffness = 0.5f;
  EXPECT_NEAR(forward.evaluate(0.4f), 0.5f, 1e-6f);
  EXPECT_NEAR(forward.evaluate(2), 0.25f, 1e-6f);
  EXPECT_NEAR(forward.evaluate(NAN), 0.25f, 1e-6f);
}

TEST_F(Wheels, BodySettlesAtTheSpringsRestCompressionAndStaysStill) {
  bike({0, 0.3f, 0});  // dropped from a little above its rest height
  frames(250);
  const float expected = kMass * 9.81f / 2 / kSpring;
  ASSERT_TRUE(front->isGrounded());
  ASSERT_TRUE(back->isGrounded());
  EXPECT_NEAR(front->compression(), expected, expected * 0.03f);
  EXPECT_NEAR(back->compression(), expected, expected * 0.03f);
  WheelHit hit;
  ASSERT_TRUE(back->GetGroundHit(hit));
  EXPECT_NEAR(hit.force, kMass * 9.81f / 2, kMass * 9.81f * 0.02f);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider.get(), world.find("Floor")->getComponent<engine::BoxCollider>());

  // No jitter: over two more seconds it moves less than half a millimetre.
  engine::Vec3 rest = position();
  float drift = 0;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    drift = std::max(drift, (position() - rest).length());
  }
  EXPECT_LT(drift, 5e-4f);
  EXPECT_NEAR(front->rpm(), 0, 0.1f);
}

TEST_F(Wheels, TheTargetPositionMovesTheRestPointAlongTheTravel) {
  bike();
  front->suspensionSpring.targetPosition = back->suspensionSpring.targetPosition = 0.5f;
  frames(250);
  const float expected = kMass * 9.81f / 2 / kSpring + 0.5f * 0.2f;
  EXPECT_NEAR(front->compression(), expected, 0.003f);
  EXPECT_NEAR(back->compression(), expected, 0.003f);
}

TEST_F(Wheels, MotorTorqueDrivesForwardAndBrakesStopWithoutReversingTheSpin) {
  bike();
  frames(50);
  back->motorTorque = 600;
  frames(150);
  EXPECT_GT(body->velocity.z, 3);
  EXPECT_GT(position().z, 3);
  EXPECT_GT(back->rpm(), 0);
  EXPECT_NEAR(position().x, 0, 0.05f);
  WheelHit hit;
  ASSERT_TRUE(back->GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0);  // the driven wheel runs ahead of the ground

  back->motorTorque = 0;
  front->brakeTorque = back->brakeTorque = 8000;
  float lowest = 0;
  for (int i = 0; i < 250; ++i) {
    frames(1);
    lowest = std::min({lowest, front->rpm(), back->rpm()});
  }
  EXPECT_NEAR(body->velocity.length(), 0, 0.05f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(back->rpm(), 0.0f);
}

// A drive the tyre can carry (half, then four fifths of what the back tyre grips) moves the
// body with the back wheel only a little ahead of the road, whatever the wheel weighs. Before the
// tyre's force was solved at the step's end, each step's drive went unopposed: a light wheel
// ran ahead by a whole step's drive and spun off far past the curve's peak.
TEST_F(Wheels, ADriveTheTyreCanCarryKeepsTheWheelNearTheRoadSpeed) {
  struct Case {
    float wheelMass;
    float torque;
    float mostAhead;  // wheel speed over road speed
    engine::Rigidbody* body = nullptr;
    WheelCollider* back = nullptr;
    float worstRatio = 0, worstSlip = 0;
  } cases[] = {{25, 450, 1.15f}, {25, 700, 1.3f}, {1000, 450, 1.15f}};
  float x = 0;
  for (Case& c : cases) {  // side by side, 5 m apart
    bike({x += 5, 0.05f, 0});
    front->mass = back->mass = c.wheelMass;
    c.body = body;
    c.back = back;
  }
  frames(50);
  for (Case& c : cases) c.back->motorTorque = c.torque;
  for (int i = 0; i < 150; ++i) {
    frames(1);
    for (Case& c : cases) {
      WheelHit hit;
      ASSERT_TRUE(c.back->GetGroundHit(hit));
      c.worstSlip = std::max(c.worstSlip, std::fabs(hit.forwardSlip));
      const float road = c.body->velocity.z;
      if (road > 2) c.worstRatio = std::max(c.worstRatio, c.back->angularVelocity() * c.back->radius / road);
    }
  }
  for (const Case& c : cases) {
    const std::string what = "wheel " + std::to_string(c.wheelMass) + " kg, " + std::to_string(c.torque) + " N m";
    EXPECT_GT(c.body->velocity.z, 2) << what;
    EXPECT_LT(c.worstRatio, c.mostAhead) << what;
    EXPECT_LT(c.worstSlip, c.mostAhead - 1) << what;
  }
}

// Torques that are not numbers (a broken scene value, a division gone wrong upstream) are
// no drive at all: the body and every reading stay finite and the bike still stands.
TEST_F(Wheels, TorquesThatAreNotNumbersDriveNothingAndLeaveEveryReadingFinite) {
  bike();
  frames(50);
  const float standing = position().y;
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    back->motorTorque = bad;
    front->brakeTorque = bad;
    frames(10);
    WheelHit hit;
    ASSERT_TRUE(back->GetGroundHit(hit)) << bad;
    EXPECT_TRUE(std::isfinite(hit.forwardSlip) && std::isfinite(hit.force)) << bad;
    EXPECT_TRUE(std::isfinite(back->rpm()) && std::isfinite(front->rpm())) << bad;
    EXPECT_TRUE(std::isfinite(body->velocity.length())) << bad;
    EXPECT_NEAR(position().y, standing, 0.05f) << bad;
  }
}

TEST_F(Wheels, ASteeredFrontWheelTurnsTheBodyAndAFreeWheelRollsAlong) {
  bike();
  // Light wheels, so the road spins them up within a few steps.
  front->mass = back->mass = 20;
  frames(50);
  body->velocity = {0, 0, 6};
  frames(25);
  // Rolling freely, the wheels pick up the ground's speed: rpm = v / (2 pi r) * 60.
  EXPECT_NEAR(front->rpm(), body->velocity.z / (2 * engine::kPi * 0.3f) * 60, 8);
  front->steerAngle = 20;
  frames(50);
  float turned = yaw();
  EXPECT_GT(turned, 20);
  EXPECT_LT(turned, 180);
  EXPECT_GT(position().x, 0.3f);
  // It turned without falling over.
  float roll = body->transform().eulerAngles().z;
  EXPECT_LT(std::min(roll, 360 - roll), 2);

  front->steerAngle = -20;
  frames(100);
  EXPECT_LT(engine::deltaAngle(turned, yaw()), -20);
}

// A bike tipped against a barrier: its wheels' rays meet the barrier's upright side before
// any ground. That face is no ground: the wheels count as off it and get no grip along it,
// where they used to stand on it and drive the bike up the wall. The same rays over a face
// tipped like a ramp still find ground.
TEST_F(Wheels, TheSideOfAWallIsNotGroundButARampIs) {
  struct Case {
    const char* what;
    float faceTilt;  // degrees the struck face leans back from upright
    bool ground;
  } cases[] = {{"upright wall", 0, false}, {"wall leaning back 20 degrees", 20, false}, {"ramp of 35 degrees", 55, true}};
  for (const Case& c : cases) {
    world.clearScene();
    floor();
    bike({0, 0.3f, 0});
    body->isKinematic = true;
    body->transform().setRotation(engine::Quat::angleAxis(50, engine::Vec3::forward()));
    const engine::Vec3 down = body->transform().rotation() * engine::Vec3{0, -1, 0};
    const float side = down.x > 0 ? 1.0f : -1.0f;  // the side the rays point to
    // A tall slab whose face the rays cross about 0.35 m from their start, above the floor.
    auto& wall = box("Wall", {side * 0.1f, 0.75f, 0}, {0.3f, 3, 4});
    wall.transform().setRotation(engine::Quat::angleAxis(-side * c.faceTilt, engine::Vec3::forward()));
    frames(1);
    WheelHit hit;
    EXPECT_EQ(front->isGrounded(), c.ground) << c.what;
    EXPECT_EQ(back->GetGroundHit(hit), c.ground) << c.what;
    if (c.ground) {
      EXPECT_GT(hit.normal.y, 0.5f) << c.what;
      EXPECT_EQ(hit.collider.get(), &wall) << c.what;
    }
  }
}

TEST_F(Wheels, ADisabledWheelGivesNoForceAndNoHit) {
  bike();
  frames(50);
  float riding = position().y;
  front->setEnabled(false);
  back->setEnabled(false);
  frames(1);
  WheelHit hit;
  EXPECT_FALSE(front->isGrounded());
  EXPECT_FALSE(back->GetGroundHit(hit));
  frames(50);
  // Without its wheels it sinks onto its own box (bottom 0.5 above its origin).
  EXPECT_LT(position().y, riding - 0.3f);
  EXPECT_NEAR(position().y, -0.5f, 0.05f);
  EXPECT_FALSE(back->isGrounded());
  back->setEnabled(true);
  front->setEnabled(true);
  frames(100);
  EXPECT_TRUE(back->isGrounded());
  EXPECT_NEAR(position().y, riding, 0.01f);
}

TEST_F(Wheels, ARampTakenAtSpeedIsClimbedAndLeftWithoutTunnelling) {
  // A ramp whose top edge stands 0.6 m above the floor, its foot buried in it.
  auto& ramp = box("Ramp", {0, 0, 10}, {3, 0.2f, 5.4f});
  ramp.transform().setEulerAngles({-11.3f, 0, 0});
  bike({0, 0.05f, -10});
  frames(50);
  back->motorTorque = 6000;
  float highest = 0, lowestWheel = 10;
  for (int i = 0; i < 450; ++i) {
    frames(1);
    highest = std::max(highest, position().y);
    lowestWheel = std::min({lowestWheel, front->wheelCenter().y, back->wheelCenter().y});
  }
  EXPECT_GT(highest, 0.55f);         // it went up the ramp
  EXPECT_GT(position().z, 16);       // and over it
  EXPECT_GT(lowestWheel, 0.2f);      // no wheel ever sank through the floor
  EXPECT_TRUE(back->isGrounded());   // it landed on its wheels
  float pitch = body->transform().eulerAngles().x;
  EXPECT_LT(std::min(pitch, 360 - pitch), 10);
}

TEST(WheelSceneFields, AWheelLoadsItsFieldsFromAScene) {
  std::map<std::string, std::string> files;
  files["Bike.json"] = R"({"objects": [{"name": "Roda", "components": {"WheelCollider": {
      "center": [0, 0.1, 0], "radius": 0.35, "mass": 900, "suspensionDistance": 0.25,
      "suspensionSpring": {"spring": 30000, "damper": 3500, "targetPosition": 0.5},
      "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8,
                          "asymptoteValue": 0.5, "stiffness": 1.2},
      "sidewaysFriction": {"stiffness": 0.9}, "motorTorque": 10, "brakeTorque": 20,
      "steerAngle": 5}}}]})";
  engine::scene::SceneLoader loader(
      [files](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      {"Bike"});
  engine::World world;
  ASSERT_EQ(loader.tryLoad(world, "Bike"), "");
  auto* w = world.find("Roda")->getComponent<WheelCollider>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->radius, 0.35f);
  EXPECT_EQ(w->suspensionSpring.targetPosition, 0.5f);
  EXPECT_EQ(w->forwardFriction.stiffness, 1.2f);
  EXPECT_EQ(w->sidewaysFriction.stiffness, 0.9f);
  EXPECT_EQ(w->sidewaysFriction.extremumSlip, 0.2f);  // left out: the default
  EXPECT_EQ(w->steerAngle, 5);
  EXPECT_EQ(world.system<engine::PhysicsWorld>().wheelCount(), 1u);
}

}  // namespace
}  // namespace physics_test
