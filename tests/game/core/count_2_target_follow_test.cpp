// The rolling balance: a counter that follows the exact balance label shows the balance a
// scene opens with at once, rolls to every later change over countDuration with a punch of
// its label, and answers a fall (a purchase) with a burst at its burst point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/core/count_2_target.h"

namespace {

using engine::GameObject;
using engine::World;
using game::Count2Target;

constexpr double kFrame = 0.1;

struct Following {
  World world;
  engine::ui::Text* balance = nullptr;
  engine::ui::Text* shown = nullptr;
  Count2Target* counter = nullptr;
  GameObject* burstPoint = nullptr;

  explicit Following(const std::string& opening) {
    auto& exact = world.createObject("Jumlah");
    balance = &exact.addComponent<engine::ui::Text>();
    balance->text = opening;
    auto& o = world.createObject("Angka");
    shown = &o.addComponent<engine::ui::Text>();
    shown->text = "0";
    counter = &o.addComponent<Count2Target>();
    counter->countDuration = 1;
    counter->follow = balance;
    counter->punch = 0.25f;
    counter->spendBurst = &world.createTemplate("Efek");
    burstPoint = &world.createObject("TitikBawa");
    burstPoint->transform().setPosition({3, 2.5f, -1});
    counter->burstPoint = burstPoint;
    world.tick(kFrame);
  }
  std::vector<GameObject*> bursts() const {
    std::vector<GameObject*> out;
    for (GameObject* r : world.roots())
      if (r->name == "Efek" && !r->removalRequested()) out.push_back(r);
    return out;
  }
  float scale() const { return counter->gameObject().transform().localScale().x; }
};

TEST(Count2TargetFollow, TheOpeningBalanceShowsAtOnce) {
  Following f("5000");
  EXPECT_EQ(f.shown->text, "5000");
  EXPECT_FLOAT_EQ(f.scale(), 1);
  EXPECT_TRUE(f.bursts().empty());
}

TEST(Count2TargetFollow, AGainRollsUpWithAPunchAndNoBurst) {
  Following f("100");
  f.balance->text = "150";
  f.world.tick(kFrame);
  std::vector<std::string> seen;
  bool punched = false;
  for (int i = 0; i < 12; ++i) {
    seen.push_back(f.shown->text);
    punched = punched || f.scale() > 1.01f;
    f.world.tick(kFrame);
  }
  EXPECT_EQ(seen.front(), "105");
  EXPECT_EQ(seen.back(), "150");
  EXPECT_TRUE(punched);
  EXPECT_FLOAT_EQ(f.scale(), 1);
  EXPECT_TRUE(f.bursts().empty());
}

TEST(Count2TargetFollow, AFallRollsDownAndBurstsAtTheBurstPointForFiveSeconds) {
  Following f("2500");
  f.balance->text = "500";
  f.world.tick(kFrame);
  ASSERT_EQ(f.bursts().size(), 1u);
  EXPECT_EQ(f.bursts()[0]->transform().position(), f.burstPoint->transform().position());
  EXPECT_EQ(f.shown->text, "2300");
  f.world.runSeconds(1.2, kFrame);
  EXPECT_EQ(f.shown->text, "500");
  f.world.runSeconds(4.0, kFrame);
  EXPECT_TRUE(f.bursts().empty());
}

// A change in the middle of a count restarts it from where the number stands; a label
// that holds no number is nothing to count.
TEST(Count2TargetFollow, ChangesDuringACountAndNonNumbers) {
  Following f("0");
  f.balance->text = "100";
  f.world.runFrames(5, kFrame);
  f.balance->text = "300";
  f.world.runSeconds(1.05, kFrame);
  EXPECT_EQ(f.shown->text, "300");
  f.balance->text = "lebar";
  f.world.runFrames(3, kFrame);
  EXPECT_EQ(f.shown->text, "300");
  EXPECT_FLOAT_EQ(f.counter->target(), 300);
}

}  // namespace
