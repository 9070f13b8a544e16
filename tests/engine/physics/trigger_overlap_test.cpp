// Whether something is inside a trigger is decided by an overlap test of the two shapes, as
// Bullet's contact search decided it (boxes must overlap, round shapes come within 5 mm once
// their bounds meet): at and just short of touching, for boxes turned so only an edge or a
// corner reaches in, for round shapes by a box's corner (where their bounds already
// overlap), and for the children of a body one by one.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr float kRoot2 = 1.41421356f;

enum class Shape { Box, Sphere, Capsule };

struct Case {
  const char* name;
  Shape shape;
  Vec3 position;  // of the visitor; the zone is a unit box at the origin
  Vec3 turn;      // the visitor's rotation in degrees
  Vec3 zoneTurn;
  bool inside;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class TriggerOverlap : public PhysicsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TriggerOverlap, EntersExactlyWhenTheShapesMeet) {
  const Case& c = GetParam();
  auto& zone = box("Zone", {0, 0, 0}, {1, 1, 1}, true);
  zone.transform().setRotation(engine::Quat::euler(c.zoneTurn));
  listen(zone.gameObject());
  auto& visitor = make("Visitor", c.position);
  visitor.transform().setRotation(engine::Quat::euler(c.turn));
  visitor.addComponent<engine::Rigidbody>().isKinematic = true;
  switch (c.shape) {
    case Shape::Box: visitor.addComponent<engine::BoxCollider>(); break;
    case Shape::Sphere: visitor.addComponent<engine::SphereCollider>().radius = 0.5f; break;
    case Shape::Capsule: {
      auto& capsule = visitor.addComponent<engine::CapsuleCollider>();
      capsule.radius = 0.25f;
      capsule.height = 2.0f;
      break;
    }
  }
  frames(2);
  std::vector<std::string> expected;
  if (c.inside) expected = {"Zone trigger-enter Visitor", "Zone trigger-stay Visitor"};
  EXPECT_EQ(received("Zone"), expected);
}

// A unit box turned 45 degrees reaches 0.5 * sqrt(2) from its centre.
const float kCorner = 0.5f * kRoot2;

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerOverlap,
    ::testing::Values(
        Case{"FacesOverlapByACentimetre", Shape::Box, {0.99f, 0, 0}, {}, {}, true},
        Case{"FacesACentimetreApart", Shape::Box, {1.01f, 0, 0}, {}, {}, false},
        Case{"FacesJustTouching", Shape::Box, {1.0f, 0, 0}, {}, {}, true},
        Case{"ATurnedBoxsEdgeReachesIn", Shape::Box, {0.5f + kCorner - 0.01f, 0, 0}, {0, 45, 0}, {}, true},
        Case{"ATurnedBoxsEdgeStopsShort", Shape::Box, {0.5f + kCorner + 0.01f, 0, 0}, {0, 45, 0}, {}, false},
        // Edge against edge, crossed, off on the diagonal: the bounds and every face overlap,
        // only the axis across both edges parts them (by 8 mm in, by 13 mm out).
        Case{"CrossedEdgesMeet", Shape::Box, {0.8f, 0.8f, 0.8f}, {0, 0, 45}, {0, 45, 0}, true},
        Case{"CrossedEdgesApart", Shape::Box, {0.812f, 0.812f, 0.812f}, {0, 0, 45}, {0, 45, 0}, false},
        // By the zone's corner the bounds overlap long before the ball does.
        Case{"ABallByTheCornerReachesIt", Shape::Sphere, {0.8f, 0.8f, 0}, {}, {}, true},
        Case{"ABallByTheCornerMissesIt", Shape::Sphere, {0.87f, 0.87f, 0}, {}, {}, false},
        Case{"AStandingCapsuleBesideTheZone", Shape::Capsule, {0.76f, 0, 0}, {}, {}, false},
        Case{"AStandingCapsuleBrushingTheZone", Shape::Capsule, {0.74f, 0, 0}, {}, {}, true},
        // A body's round shape counts within the touch distance once its bounds reach in: a
        // tilted capsule's bounds hang below its lowest point, here 3 mm over the top, then 13.
        Case{"ATiltedCapsuleWithinTheTouchDistance", Shape::Capsule, {-0.5303f, 1.2833f, 0}, {0, 0, 45}, {}, true},
        Case{"ATiltedCapsulePastTheTouchDistance", Shape::Capsule, {-0.5303f, 1.2933f, 0}, {0, 0, 45}, {}, false},
        // Upright 3 mm beside the zone its bounds are apart: not touching.
        Case{"AStandingCapsuleJustBeside", Shape::Capsule, {0.753f, 0, 0}, {}, {}, false},
        // Lying along z above the zone: its round side comes down onto the top face.
        Case{"ALyingCapsuleJustAbove", Shape::Capsule, {0, 0.76f, 0}, {90, 0, 0}, {}, false},
        Case{"ALyingCapsuleOnTheTop", Shape::Capsule, {0, 0.74f, 0}, {90, 0, 0}, {}, true},
        // Lying across the zone, both ends out: the axis itself passes through.
        Case{"ACapsuleLyingThroughTheZone", Shape::Capsule, {0, 0.2f, 0}, {90, 0, 0}, {}, true},
        // Lying askew past the zone's vertical edge, its round side 2 cm off, then 3 cm in.
        Case{"ACapsulePastTheEdge", Shape::Capsule, {0.5f + 0.27f / kRoot2, 0, 0.5f + 0.27f / kRoot2}, {90, -45, 0},
             {}, false},
        Case{"ACapsuleOverTheEdge", Shape::Capsule, {0.5f + 0.22f / kRoot2, 0, 0.5f + 0.22f / kRoot2}, {90, -45, 0},
             {}, true},
        Case{"ABallInsideTheZone", Shape::Sphere, {0.1f, 0, 0}, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class TriggerPairs : public PhysicsTest {};

TEST_F(TriggerPairs, EachColliderOfABodyIsInsideOrNotOnItsOwn) {
  auto& zone = box("Zone", {0, 0, 0}, {1, 1, 1}, true);
  listen(zone.gameObject());
  auto& cart = make("Cart", {0, 0, 0});
  cart.addComponent<engine::Rigidbody>().isKinematic = true;
  auto& in = world.createObject("Front", &cart);
  in.transform().setLocalPosition({0.3f, 0, 0});  // inside
  in.addComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  auto& out = world.createObject("Back", &cart);
  out.transform().setLocalPosition({-0.8f, 0, 0});  // 0.2 short of it
  out.addComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  frames(1);
  EXPECT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-enter Front"}));
  take();
  cart.transform().setPosition({0.25f, 0, 0});  // now the back reaches in as well
  frames(1);
  EXPECT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-stay Front", "Zone trigger-enter Back"}));
}

TEST_F(TriggerPairs, WhatPartsFromAZoneLeavesItAtOnce) {
  auto& zone = box("Zone", {0, 0, 0}, {1, 1, 1}, true);
  listen(zone.gameObject());
  auto& crate = box("Crate", {0.99f, 0, 0}, {1, 1, 1});
  crate.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
  auto& ball = make("Ball", {0, 0.99f, 0});
  ball.addComponent<engine::Rigidbody>().isKinematic = true;
  ball.addComponent<engine::SphereCollider>().radius = 0.5f;
  frames(1);
  ASSERT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-enter Crate", "Zone trigger-enter Ball"}));
  take();
  crate.transform().setPosition({1.003f, 0, 0});  // 3 mm apart: both gone, their bounds too
  ball.transform().setPosition({0, 1.003f, 0});
  frames(1);
  EXPECT_EQ(received("Zone"), (std::vector<std::string>{"Zone trigger-exit Crate", "Zone trigger-exit Ball"}));
}

}  // namespace
}  // namespace physics_test
