// A pile of bodies spawned in one spot: the touching pairs handled per step are capped, and
// the scene says so once instead of eating the machine.
#include <string>

#include "physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

// The cap on touching pairs per step (engine/physics/contact_events.cpp).
constexpr size_t kMaxPairs = 4096;
const std::string kCapLine =
    "Physics: more than 4096 pairs touch in one step; the others are left out (too many bodies in one place).";

// Counts contact deliveries: every touching pair reaches both of its bodies once a step.
class Tally : public engine::Behaviour<Tally> {
 public:
  size_t* calls = nullptr;
  void onCollisionEnter(const engine::Collision&) override { ++*calls; }
  void onCollisionStay(const engine::Collision&) override { ++*calls; }
};

class ContactCap : public PhysicsTest {
 protected:
  size_t calls = 0;
  // `n` dynamic boxes in one spot above the floor: n * (n - 1) / 2 touching pairs.
  void pile(int n) {
    floor();
    for (int i = 0; i < n; ++i) {
      auto& b = box("Box", {0, 2, 0}, {1, 1, 1});
      b.gameObject().addComponent<engine::Rigidbody>();
      b.gameObject().addComponent<Tally>().calls = &calls;
    }
  }
};

TEST_F(ContactCap, APileOfBodiesIsHandledUpToTheCapAndSaysSoOnce) {
  pile(100);  // 4950 pairs among the boxes
  for (int step = 0; step < 30; ++step) {
    calls = 0;
    frames(1);
    EXPECT_LE(calls, 2 * kMaxPairs) << "step " << step;
  }
  EXPECT_EQ(logs.texts(), std::vector<std::string>{kCapLine});
}

TEST_F(ContactCap, ASceneUnderTheCapHearsEveryPair) {
  pile(60);  // 1770 pairs, and 60 with the floor once they land
  frames(1);
  EXPECT_EQ(calls, 2u * 1770u);
  frames(30);
  EXPECT_TRUE(logs.texts().empty());
}

}  // namespace
