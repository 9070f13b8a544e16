// Rigid bodies: gravity and write-back, force modes, constraints, kinematic bodies that
// follow their transforms and push, teleports, spawned copies, solid collisions.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

// The tests set fields or call force methods on a Rigidbody, advance whole steps with frames, then
// compare the velocity and transform with hand-worked motion. Settings and forces take effect in
// the steps that follow, so a frames call has to stand between a change and the check of its
// effect. Expected values assume a step of 0.02 s, so changing the step length would break many of
// them. Later tests cover the life of a body: copied from a template, destroyed inside its own
// collision callback, or removed while its collider stays.
class Bodies : public PhysicsTest {
 protected:
  Rigidbody& ball(Vec3 at, float mass = 1) {
    auto& o = make("Ball", at);
    o.addComponent<engine::SphereCollider>().radius = 0.5f;
    auto& rb = o.addComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }
};

TEST_F(Bodies, FallUnderGravityAndWriteTheirPoseBack) {
  auto& rb = ball({0, 100, 0});
  frames(50);  // one second
  EXPECT_NEAR(rb.velocity.y, -9.81f, 0.05f);
  // Bullet adds gravity to the velocity before moving, so 50 steps fall about 5.00 units against
  // 4.905 from the formula. The tolerance has to cover that 0.1.
  EXPECT_NEAR(rb.transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
  rb.useGravity = false;
  rb.velocity = {};
  frames(10);
  EXPECT_NEAR(rb.velocity.y, 0.0f, 1e-4f);
}

TEST_F(Bodies, ComeToRestOnTheFloorWithOneCollisionEnter) {
  floor();
  auto& rb = ball({0, 2, 0});
  listen(rb.gameObject());
  frames(100);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
  auto withFloor = received("Ball", "Floor");
  ASSERT_FALSE(withFloor.empty());
  EXPECT_EQ(withFloor.front(), "Ball collision-enter Floor");
  // The fall of 1.5 units ends after about 27 steps, leaving over 70 in which a contact that
  // flickered would report a second enter.
  EXPECT_EQ(std::count(withFloor.begin(), withFloor.end(), "Ball collision-enter Floor"), 1);
  EXPECT_EQ(withFloor.back(), "Ball collision-stay Floor");
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheyShould) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step from 10 units on a 2 kg body
  };
  // The 2 kg mass separates the modes: Force gives 0.1 and Impulse 5, both divided by mass, while
  // Acceleration gives 0.2 and VelocityChange 10 regardless of it.
  for (Case c : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                 Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto& rb = ball({0, 50, 0}, 2);
    rb.useGravity = false;
    rb.AddForce({10, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(rb.velocity.x, c.expected, 1e-4f);
    frames(1);  // a continuous force lasts one step only
    EXPECT_NEAR(rb.velocity.x, c.expected, 1e-4f);
    // The next ball starts at the same spot, so this one must be gone first or the two would
    // overlap and push each other.
    world.destroy(rb.gameObject());
    frames(1);
  }
}

TEST_F(Bodies, TorqueSpinsAndFrozenRotationAxesStayStill) {
  auto& rb = ball({0, 50, 0});
  rb.useGravity = false;
  rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  frames(1);
  EXPECT_NEAR(rb.angularVelocity.y, 5.0f, 0.01f);
  // Clearing the spin first means that any rotation seen below could only come from the second
  // torque.
  rb.angularVelocity = {};
  rb.constraints = engine::RigidbodyConstraints::FreezeRotationY;
  rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  frames(1);
  EXPECT_NEAR(rb.angularVelocity.y, 0.0f, 1e-4f);
}

TEST_F(Bodies, FrozenPositionAxisIgnoresGravity) {
  auto& rb = ball({0, 50, 0});
  rb.constraints = engine::RigidbodyConstraints::FreezePositionY;
  rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  frames(10);
  EXPECT_NEAR(rb.transform().position().y, 50.0f, 1e-4f);
  // Ten steps at 1 unit/s cover 0.2, which shows that only the Y axis is held.
  EXPECT_GT(rb.transform().position().x, 0.1f);
}

TEST_F(Bodies, DragSlowsAsItShould) {
  auto& rb = ball({0, 50, 0});
  rb.useGravity = false;
  rb.drag = 5;
  rb.velocity = {10, 0, 0};
  frames(1);
  // Drag divides the speed: 10 / 1.1 = 9.091. Multiplying by 1 - 5 * 0.02 would give 9.0, well
  // outside the tolerance.
  EXPECT_NEAR(rb.velocity.x, 10 / (1 + 5 * 0.02f), 1e-3f);
}

TEST_F(Bodies, CodeSettingThePositionTeleportsADynamicBody) {
  auto& rb = ball({0, 50, 0});
  frames(5);
  Vec3 v = rb.velocity;
  rb.transform().setPosition({7, 20, 0});
  frames(1);
  EXPECT_NEAR(rb.transform().position().x, 7.0f, 1e-4f);
  // The tolerance leaves room for the step after the teleport, which falls about 0.02 because the
  // earlier speed is kept.
  EXPECT_NEAR(rb.transform().position().y, 20.0f, 0.1f);
  EXPECT_LT(rb.velocity.y, v.y);  // it kept falling
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  floor();
  auto& pusher = make("Pusher", {-3, 0.5f, 0});
  pusher.addComponent<engine::BoxCollider>();
  auto& kin = pusher.addComponent<Rigidbody>();
  kin.isKinematic = true;
  auto& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto& crateBody = crate.gameObject().addComponent<Rigidbody>();
  frames(5);
  for (int i = 0; i < 50; ++i) {
    // The target is built from the current transform, so each step must write the pose back before
    // the next call: 50 moves of 0.05 lead from -3 to -0.5.
    kin.MovePosition(pusher.transform().position() + Vec3{0.05f, 0, 0});
    frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, -0.5f, 1e-3f);
  EXPECT_NEAR(kin.velocity.x, 2.5f, 0.01f);  // 0.05 a step
  // The pusher's front ends at x = 0, so the crate, 0.5 from centre to side, must have been shoved
  // to about 0.5.
  EXPECT_GT(crateBody.transform().position().x, 0.4f);
  // Moved by code (a tween) it follows too.
  pusher.transform().setPosition({-10, 0.5f, 0});
  frames(1);
  EXPECT_NEAR(kin.position().x, -10.0f, 1e-4f);
}

TEST_F(Bodies, SwitchingToKinematicStopsItInPlace) {
  auto& rb = ball({0, 50, 0});
  frames(10);
  rb.isKinematic = true;
  // One step lets the switch take effect before the height is read; after that the comparison is
  // exact, so even slight drift fails.
  frames(1);
  float y = rb.transform().position().y;
  frames(10);
  EXPECT_EQ(rb.transform().position().y, y);
}

TEST_F(Bodies, CentreOfMassAndPointVelocity) {
  auto& rb = ball({0, 50, 0});
  rb.useGravity = false;
  rb.centerOfMass = {0, 0.2f, 0};
  rb.angularVelocity = {0, 0, 1};
  frames(1);
  EXPECT_NEAR(rb.worldCenterOfMass().y - rb.transform().position().y, 0.2f, 0.01f);
  // A point 1 unit right of the centre moves up at 1 unit/s for a spin about +Z.
  Vec3 v = rb.GetPointVelocity(rb.worldCenterOfMass() + Vec3{1, 0, 0});
  EXPECT_NEAR(v.y, 1.0f, 0.01f);
  engine::RigidbodyState s = rb.state();
  EXPECT_NEAR(s.angularVelocity.z, 1.0f, 0.01f);
  EXPECT_FALSE(s.isKinematic);
}

TEST_F(Bodies, SpawnedCopiesGetTheirOwnBodies) {
  auto& tpl = world.createTemplate("Bike");
  tpl.addComponent<engine::BoxCollider>();
  auto& tplBody = tpl.addComponent<Rigidbody>();
  tplBody.mass = 150;
  auto& a = world.instantiate(tpl, {0, 10, 0}, {});
  auto& b = world.instantiate(tpl, {5, 10, 0}, {});
  frames(10);
  // Only the two copies count: the template has a Rigidbody too but gets no body in the
  // simulation.
  EXPECT_EQ(physics().bodyCount(), 2u);
  EXPECT_EQ(a.getComponent<Rigidbody>()->mass, 150);
  EXPECT_LT(a.transform().position().y, 10.0f);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-4f);
  EXPECT_EQ(tpl.transform().position().y, 0.0f);  // the template never moves
}

TEST_F(Bodies, RemovingABodyInACollisionHandlerIsSafe) {
  class Vanish : public engine::Behaviour<Vanish> {
   public:
    // The destroy is requested while collision events are being delivered, for the very object
    // receiving them.
    void onCollisionEnter(const engine::Collision&) override { world().destroy(gameObject()); }
  };
  floor();
  auto& rb = ball({0, 1, 0});
  rb.gameObject().addComponent<Vanish>();
  frames(60);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(Bodies, RemovingTheRigidBodyLeavesItsCollidersStaticWhereTheyAre) {
  auto& rb = ball({0, 50, 0});
  frames(5);
  float y = rb.transform().position().y;
  // The object is fetched first because rb must not be used once the component is destroyed.
  auto& o = rb.gameObject();
  world.destroy(rb);
  frames(5);
  EXPECT_EQ(o.transform().position().y, y);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &o);
  // The collider is still found by queries, but with no body attached to it.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace
}  // namespace physics_test
