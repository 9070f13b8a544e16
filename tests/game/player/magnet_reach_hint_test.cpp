// The carry stack when it rides above the head: pickups are reached from the reach point
// (the hands), not from the stack's anchor, so money on the floor is still collected with
// empty hands; and a good left lying because the hands are full raises the "Tangan penuh"
// hint for a moment, once per refusal rather than every frame of a full stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Magnet;

constexpr double kFrame = 0.02;
const char* const kCapacityLine = "Cannot pick up more items. Already carrying maximum items.";

class MagnetReachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    player_ = &world_.createObject("Player");
    player_->transform().setPosition({0, 0.05f, 0});
    carryPoint_ = &world_.createObject("TitikBawa", player_);
    carryPoint_->transform().setLocalPosition({0, 2.85f, 0});
    reach_ = &world_.createObject("TitikJangkau", player_);
    reach_->transform().setLocalPosition({0, 0.5f, 0.8f});
    hint_ = &world_.createObject("TanganPenuh");
    magnet_ = &player_->addComponent<Magnet>();
    magnet_->player = carryPoint_;
    magnet_->reachPoint = reach_;
    magnet_->fullHint = hint_;
    magnet_->itemTags = {"Ban"};
    magnet_->moneyTags = "Uang";
    magnet_->pickupSpeed = 0.2f;
  }
  GameObject& thing(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject& g = world_.createObject(name);
    g.setTag(tag);
    g.transform().setPosition(at);
    return g;
  }
  int money() const { return engine::Prefs::getInt(game::keys::PlayerMoney, 0); }

  engine::ScopedPrefs prefs_;
  engine::World world_;
  engine::LogCapture log_;
  GameObject* player_ = nullptr;
  GameObject* carryPoint_ = nullptr;
  GameObject* reach_ = nullptr;
  GameObject* hint_ = nullptr;
  Magnet* magnet_ = nullptr;
};

// 2.8 below the anchor a coin is out of the anchor's 1-unit reach, but in the hands' reach.
TEST_F(MagnetReachTest, MoneyOnTheFloorIsBankedWithEmptyHands) {
  thing("Uang", "Uang", {0, 0.08f, 0.9f});
  world_.runSeconds(0.5, kFrame);
  // Said again every frame it stays in reach while it flies up; banked once.
  EXPECT_GE(log_.count("Player picked up a money item."), 1u);
  EXPECT_EQ(money(), Magnet::kCoinsPerPickup);
}

// Distances are the hands' in every direction: a coin 1.0 from the hands is taken, one a
// little further is left, and so is one right under the high anchor's shadow behind the back.
TEST_F(MagnetReachTest, ReachIsMeasuredFromTheReachPoint) {
  EXPECT_EQ(magnet_->reachOrigin(), (Vec3{0, 0.55f, 0.8f}));
  thing("Dekat", "Uang", {0, 0.55f, 1.8f});
  thing("Jauh", "Uang", {0, 0.55f, 1.85f});
  thing("Belakang", "Uang", {0, 0.08f, -0.5f});
  world_.runFrames(1, kFrame);
  EXPECT_EQ(log_.count("Player picked up a money item."), 1u);
  magnet_->reachPoint = engine::ObjectRef{};
  EXPECT_EQ(magnet_->reachOrigin(), carryPoint_->transform().position());
}

TEST_F(MagnetReachTest, CarriedGoodsRideAboveTheHead) {
  engine::Prefs::setInt(game::keys::BawaItemSkill, 2);
  GameObject& a = thing("Ban1", "Ban", {1, 0.3f, 1});
  GameObject& b = thing("Ban2", "Ban", {-1, 0.3f, 1});
  world_.runSeconds(1.0, kFrame);
  EXPECT_NEAR(a.transform().position().y, 2.9f, 0.01f);
  EXPECT_NEAR(b.transform().position().y, 2.9f + magnet_->verticalOffset, 0.01f);
  EXPECT_NEAR(a.transform().position().z, 0, 0.01f);
}

TEST_F(MagnetReachTest, AFullStackNearAGoodShowsTheHintOnceForASecondAndAHalf) {
  world_.runFrames(1, kFrame);
  EXPECT_FALSE(hint_->activeSelf());
  engine::Prefs::setInt(game::keys::BawaItemSkill, 1);
  thing("Ban1", "Ban", {0.5f, 0.3f, 1});
  world_.runSeconds(0.5, kFrame);
  // Full, but with nothing left lying the capacity line is only the stack's own good.
  EXPECT_GT(log_.count(kCapacityLine), 0u);
  EXPECT_FALSE(hint_->activeSelf());

  GameObject& left = thing("Ban2", "Ban", {-0.5f, 0.3f, 1.5f});
  world_.runFrames(1, kFrame);
  EXPECT_TRUE(hint_->activeSelf());
  world_.runSeconds(1.4, kFrame);
  EXPECT_TRUE(hint_->activeSelf());
  world_.runSeconds(0.2, kFrame);
  EXPECT_FALSE(hint_->activeSelf());
  // Still standing there: the refusal goes on, the hint does not come back.
  world_.runSeconds(2.0, kFrame);
  EXPECT_FALSE(hint_->activeSelf());
  // Walking away and back is a new refusal.
  left.transform().setPosition({20, 0.3f, 0});
  world_.runFrames(2, kFrame);
  left.transform().setPosition({-0.5f, 0.3f, 1.5f});
  world_.runFrames(1, kFrame);
  EXPECT_TRUE(hint_->activeSelf());
  EXPECT_EQ(magnet_->itemsInStack.size(), 1u);
}

}  // namespace
