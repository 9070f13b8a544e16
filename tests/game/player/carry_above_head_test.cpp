// The carry stack riding above the head, out of the reach point's pickup radius at its top:
// a service bay lets go of the whole stack (the goods stay children of the anchor) and the
// stack has to take every one of them back, not only those the hands could reach; and the
// label over the stack counts what is carried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/player/stack_label.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Magnet;
using game::StackLabel;

constexpr double kFrame = 0.02;

class CarryAboveHead : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    player_ = &world_.createObject("Player");
    player_->transform().setPosition({0, 0.05f, 0});
    anchor_ = &world_.createObject("TitikBawa", player_);
    anchor_->transform().setLocalPosition({0, 2.85f, 0});
    GameObject& reach = world_.createObject("TitikJangkau", player_);
    reach.transform().setLocalPosition({0, 0.5f, 0.8f});
    magnet_ = &player_->addComponent<Magnet>();
    magnet_->player = anchor_;
    magnet_->reachPoint = &reach;
    magnet_->itemTags = {"Ban", "ItemBengkel"};
    magnet_->pickupSpeed = 0.2f;

    label_ = &world_.createObject("LabelStack", player_);
    count_ = &world_.createObject("Jumlah", label_).addComponent<engine::ui::Text>();
    full_ = &world_.createObject("Penuh", label_);
    stackLabel_ = &player_->addComponent<StackLabel>();
    stackLabel_->magnet = magnet_;
    stackLabel_->label = label_;
    stackLabel_->jumlah = count_;
    stackLabel_->penuh = full_;
  }
  std::vector<GameObject*> goods(int n, const std::string& tag = "Ban") {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) {
      GameObject& g = world_.createObject(tag + std::to_string(i));
      g.setTag(tag);
      g.transform().setPosition({0.4f * static_cast<float>(i) - 0.8f, 0.3f, 1.2f});
      out.push_back(&g);
    }
    return out;
  }
  // Carries `n` tyres with room for `capacity` and lets them land on the stack.
  std::vector<GameObject*> carry(int n, int capacity) {
    engine::Prefs::setInt(game::keys::BawaItemSkill, capacity);
    std::vector<GameObject*> g = goods(n);
    world_.runSeconds(1.0, kFrame);
    return g;
  }
  float labelHeightOver(int carried) const {
    return anchor_->transform().position().y + static_cast<float>(carried - 1) * magnet_->verticalOffset +
           stackLabel_->heightAboveTop;
  }

  engine::ScopedPrefs prefs_;
  engine::World world_;
  engine::LogCapture log_;
  GameObject* player_ = nullptr;
  GameObject* anchor_ = nullptr;
  GameObject* label_ = nullptr;
  GameObject* full_ = nullptr;
  engine::ui::Text* count_ = nullptr;
  Magnet* magnet_ = nullptr;
  StackLabel* stackLabel_ = nullptr;
};

// The top goods of a five-high stack ride 3.4 m and more from the reach point. A bay lets
// go of the list when the player walks up; every good comes back on the same frame, in the
// air above the head, and none is left hovering there uncounted.
TEST_F(CarryAboveHead, EveryGoodABayLetsGoOfComesBackHoweverHighItRides) {
  const std::vector<GameObject*> g = carry(5, 5);
  ASSERT_EQ(magnet_->itemsInStack.size(), 5u);
  ASSERT_GT(engine::distance(g[4]->transform().position(), magnet_->reachOrigin()), magnet_->pickupRadius);

  magnet_->isServiceMotor = true;
  world_.runFrames(1, kFrame);
  EXPECT_EQ(magnet_->itemsInStack.size(), 5u);
  // Walking away with it: the whole stack stays on the player.
  player_->transform().setPosition({6, 0.05f, 0});
  world_.runSeconds(1.0, kFrame);
  EXPECT_EQ(magnet_->itemsInStack.size(), 5u);
  EXPECT_NEAR(g[4]->transform().position().x, 6, 0.01f);
}

// The bay took the top good: the rest is carried on, so the next bike or table gets it.
TEST_F(CarryAboveHead, AfterABayTakesTheTopTheRestIsStillCarried) {
  const std::vector<GameObject*> g = carry(4, 5);
  GameObject* top = magnet_->itemsInStack.back().get();
  world_.destroy(*top);
  magnet_->itemsInStack.pop_back();
  magnet_->isServiceMotor = true;
  world_.runSeconds(0.5, kFrame);
  EXPECT_EQ(magnet_->itemsInStack.size(), 3u);
  EXPECT_EQ(magnet_->pickedItemTag(), "Ban");
}

// Only the goods on the player come back from beyond the radius: a loose good at the same
// height beside the stack is out of the hands' reach as before.
TEST_F(CarryAboveHead, ALooseGoodAsHighAsTheStackTopIsNotReached) {
  engine::Prefs::setInt(game::keys::BawaItemSkill, 5);
  GameObject& loose = world_.createObject("Ban9");
  loose.setTag("Ban");
  loose.transform().setPosition({0.8f, 4.85f, 0});
  world_.runSeconds(0.5, kFrame);
  EXPECT_TRUE(magnet_->itemsInStack.empty());
}

TEST_F(CarryAboveHead, TheLabelIsHiddenWithEmptyHands) {
  world_.runFrames(1, kFrame);
  EXPECT_FALSE(label_->activeSelf());
  carry(2, 5);
  EXPECT_TRUE(label_->activeSelf());
  magnet_->HapusIsiSlack();
  world_.runFrames(1, kFrame);
  EXPECT_FALSE(label_->activeSelf());
}

struct CountCase {
  int carried;
  int capacity;
  std::string text;
  bool full;
};

class LabelCounts : public CarryAboveHead, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LabelCounts, ShowCarriedOverCapacityAndTheFullMarkAtCapacity) {
  const CountCase& c = GetParam();
  carry(c.carried, c.capacity);
  ASSERT_EQ(magnet_->carriedCount(), c.carried);
  EXPECT_EQ(count_->text, c.text);
  EXPECT_EQ(full_->activeSelf(), c.full);
}

INSTANTIATE_TEST_SUITE_P(Stacks, LabelCounts,
                         ::testing::Values(CountCase{1, 5, "1/5", false}, CountCase{3, 5, "3/5", false},
                                           CountCase{5, 5, "5/5", true}, CountCase{1, 1, "1/1", true},
                                           CountCase{2, 2, "2/2", true}));

// The workshop good rides alone: one of it is a full stack whatever the carry skill.
TEST_F(CarryAboveHead, TheWorkshopGoodAloneIsAFullStack) {
  engine::Prefs::setInt(game::keys::BawaItemSkill, 5);
  goods(1, "ItemBengkel");
  world_.runSeconds(0.5, kFrame);
  EXPECT_EQ(count_->text, "1/1");
  EXPECT_TRUE(full_->activeSelf());
}

// A good leaving the full stack takes the mark away and brings the label down with the top.
TEST_F(CarryAboveHead, TheLabelFollowsTheTopAndThePlayer) {
  carry(3, 3);
  EXPECT_NEAR(label_->transform().position().y, labelHeightOver(3), 1e-4f);
  EXPECT_TRUE(full_->activeSelf());
  GameObject* top = magnet_->itemsInStack.back().get();
  world_.destroy(*top);
  magnet_->itemsInStack.pop_back();
  world_.runFrames(1, kFrame);
  EXPECT_EQ(count_->text, "2/3");
  EXPECT_FALSE(full_->activeSelf());
  EXPECT_NEAR(label_->transform().position().y, labelHeightOver(2), 1e-4f);
  player_->transform().setPosition({-4, 0.05f, 3});
  world_.runFrames(1, kFrame);
  EXPECT_NEAR(label_->transform().position().x, -4, 1e-4f);
  EXPECT_NEAR(label_->transform().position().z, 3, 1e-4f);
}

TEST_F(CarryAboveHead, ALabelWithoutAMagnetSaysSoOnceAndStaysHidden) {
  stackLabel_->magnet = engine::Ref<Magnet>{};
  label_->setActive(true);
  world_.runFrames(3, kFrame);
  EXPECT_FALSE(label_->activeSelf());
  EXPECT_EQ(log_.count("StackLabel: magnet is not set; the stack count is not shown."), 1u);
}

TEST(StackLabelText, AStackAboveItsCapacityCountsItsOwnSize) {
  EXPECT_EQ(StackLabel::countText(0, 5), "0/5");
  EXPECT_EQ(StackLabel::countText(4, 3), "4/4");
}

}  // namespace
