// The someone-ahead test a carrier makes every frame is worked out from the shoppers' own
// shapes; the physics' contact test is the reference it must match. Both are asked the same
// question at many points around a crowd in the real workshop (walking, turned, scaled,
// tilted, hidden, with other shapes on them) and must give the same answer at every one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/game/shoppers/workshop_scene.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class SomeoneAhead : public shoptest::RealWorkshop {
 protected:
  void beforeLoad() override { buyEveryArea(); }

  GameObject& shopperStanding(Vec3 at, engine::Quat turn = engine::Quat::identity()) {
    return world.instantiate(*world.findTemplate("Pelanggan4"), at, turn);
  }

  struct Tally {
    int asked = 0;
    int met = 0;
    std::vector<std::string> disagreements;
  };

  // Asks both ways at points round every shopper of the scene: on rings hugging the capsule
  // and the sphere's own reach (where a wrong radius or axis shows), and scattered wider.
  Tally compareAround(const game::CustomerAI& asker, float radius) {
    // The physics answers from the poses of its last sync; the crowd moved since.
    world.system<engine::PhysicsWorld>().syncTransforms();
    Tally t;
    auto ask = [&](Vec3 p) {
      const bool cheap = asker.customerInSphere(p, radius, asker.gameObject());
      const bool physics = asker.customerInSphereByPhysics(p, radius, asker.gameObject());
      ++t.asked;
      t.met += physics;
      if (cheap != physics && t.disagreements.size() < 10)
        t.disagreements.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                                  std::to_string(p.z) + "): physics " + (physics ? "meets" : "clear"));
    };
    for (GameObject* o : world.findAllWithTag("Customer")) {
      const Vec3 base = o->transform().position();
      for (float h : {-0.2f, 0.0f, 0.05f, 0.4f, 0.95f, 1.5f, 1.82f, 1.9f, 2.05f})
        for (float d : {0.0f, 0.15f, 0.35f, 0.38f, 0.395f, 0.4f, 0.405f, 0.42f, 0.5f, 0.9f})
          for (int k = 0; k < 12; ++k) {
            const float a = 0.5236f * static_cast<float>(k) + 0.1f * h;
            ask(base + Vec3{d * std::cos(a), h, d * std::sin(a)});
          }
    }
    for (int i = 0; i < 1500; ++i) {
      const Vec3 p{world.random().range(-6.0f, 6.0f), world.random().range(-0.5f, 2.5f),
                   world.random().range(-20.0f, -8.0f)};
      ask(p);
    }
    return t;
  }
};

std::string firstFew(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(SomeoneAhead, AnswersAsThePhysicsDoesRoundAWalkingCrowd) {
  // Goods on every table, so nobody leaves and the crowd keeps walking.
  for (game::Table* t : activeTables()) stock(*t, 3);
  run(1.5);
  std::vector<engine::Ref<game::CustomerAI>> crowd;
  for (int i = 0; i < 24; ++i) {
    const Vec3 at{-1.5f + static_cast<float>(i % 4), 0, -18.0f + 0.8f * static_cast<float>(i / 4)};
    GameObject& s = shopperStanding(at, engine::Quat::euler(0, 15.0f * static_cast<float>(i), 0));
    crowd.emplace_back(s.getComponent<game::CustomerAI>());
  }
  for (int round = 0; round < 3; ++round) {
    for (int f = 0; f < 40; ++f) world.tick(kFrame);
    ASSERT_EQ(world.findAllWithTag("Customer").size(), crowd.size());
    const game::CustomerAI* asker = crowd[static_cast<size_t>(round * 5)].get();
    ASSERT_NE(asker, nullptr);
    for (float radius : {0.1f, 0.25f}) {
      const Tally t = compareAround(*asker, radius);
      EXPECT_TRUE(t.disagreements.empty()) << "radius " << radius << ":\n" << firstFew(t.disagreements);
      // Both answers turn up often, so the comparison means something.
      EXPECT_GT(t.met, t.asked / 10) << t.met << " of " << t.asked;
      EXPECT_LT(t.met, t.asked * 9 / 10) << t.met << " of " << t.asked;
    }
  }
}

// Shoppers the scene never has but a template could: grown, squashed, lying down, a box or a
// sphere on the tagged object, a shape switched off, a shopper hidden. Whatever the cheap
// sums do not cover goes to the physics; whatever is out of the physics meets nobody.
TEST_F(SomeoneAhead, AnswersAsThePhysicsDoesForOddlyShapedAndHiddenShoppers) {
  GameObject& asker = shopperStanding({4, 0, -10});
  GameObject& grown = shopperStanding({-2, 0, -12});
  grown.transform().setLocalScale({1.5f, 1.5f, 1.5f});
  GameObject& squashed = shopperStanding({0, 0, -12});
  squashed.transform().setLocalScale({2.0f, 0.5f, 1.0f});
  shopperStanding({2, 0.3f, -12}, engine::Quat::euler(90, 30, 0));  // lying down
  GameObject& boxed = shopperStanding({-2, 0, -15});
  auto& box = boxed.addComponent<engine::BoxCollider>();
  box.size = {1.2f, 0.4f, 0.4f};
  box.center = {0, 1.2f, 0};
  GameObject& ball = shopperStanding({0, 0, -15});
  auto& sphere = ball.addComponent<engine::SphereCollider>();
  sphere.radius = 0.25f;
  sphere.center = {0.6f, 0.5f, 0};
  GameObject& off = shopperStanding({2, 0, -15});
  off.getComponent<engine::CapsuleCollider>()->setEnabled(false);
  GameObject& hidden = shopperStanding({2, 0, -17});
  hidden.setActive(false);
  world.tick(kFrame);

  const Tally t = compareAround(*asker.getComponent<game::CustomerAI>(), 0.1f);
  EXPECT_TRUE(t.disagreements.empty()) << firstFew(t.disagreements);
  EXPECT_GT(t.met, t.asked / 10) << t.met << " of " << t.asked;

  // The switched-off capsule and the hidden shopper are met by neither.
  const auto& me = *asker.getComponent<game::CustomerAI>();
  for (GameObject* gone : {&off, &hidden}) {
    const Vec3 chest = gone->transform().position() + Vec3{0, 0.95f, 0};
    EXPECT_FALSE(me.customerInSphere(chest, 0.1f, asker)) << gone->name;
  }
  // The shopper asking is never in its own way.
  EXPECT_FALSE(me.customerInSphere(asker.transform().position() + Vec3{0, 0.95f, 0}, 0.1f, asker));
}

}  // namespace
