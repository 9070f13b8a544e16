// The skill panel: purchases at 2000 coins write the skill keys without ever lowering the
// other skill, refusals charge nothing, maxed skills hide their buy controls, and saved
// levels come back at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/player/magnet.h"
#include "game/player/skill_controller.h"
#include "game/player/third_person_controller.h"
#include "tests/game/core/workshop_fixture.h"

namespace {

using engine::Prefs;
using gametest::kFrame;

struct SkillPanel : gametest::Workshop {
  game::SkillController* skills = nullptr;
  engine::ui::Slider* carrySlider = nullptr;
  engine::ui::Slider* runSlider = nullptr;
  engine::ui::Text* carryText = nullptr;
  engine::ui::Text* runText = nullptr;
  engine::GameObject* carryBuy = nullptr;
  engine::GameObject* runBuy = nullptr;

  explicit SkillPanel(int money) {
    Prefs::setInt("PlayerMoney", money);
    auto& panel = world.createObject("SkillPanel");
    carrySlider = &world.createObject("Slider", &panel).addComponent<engine::ui::Slider>();
    runSlider = &world.createObject("Slider2", &panel).addComponent<engine::ui::Slider>();
    for (auto* s : {carrySlider, runSlider}) s->maxValue = 10;
    carryText = &world.createObject("Text", &panel).addComponent<engine::ui::Text>();
    runText = &world.createObject("Text2", &panel).addComponent<engine::ui::Text>();
    carryBuy = &world.createObject("Skill1", &panel);
    runBuy = &world.createObject("Skill2", &panel);
    skills = &panel.addComponent<game::SkillController>();
    skills->slider = carrySlider;
    skills->slider2 = runSlider;
    skills->skillLevelText = carryText;
    skills->skillLevelText2 = runText;
    skills->Skill1 = carryBuy;
    skills->Skill2 = runBuy;
    world.tick(kFrame);
    sounds();
  }
};

TEST(Skills, BeforeAnyPurchaseThePanelShowsItsStartLevels) {
  SkillPanel p(0);
  EXPECT_EQ(p.carryText->text, "Skill Level: 1");
  EXPECT_EQ(p.runText->text, "Skill Level: 2");
  EXPECT_EQ(p.carrySlider->value, 1);
  EXPECT_EQ(p.runSlider->value, 2);
  EXPECT_FALSE(Prefs::hasKey("BawaItemSkill"));
  EXPECT_FALSE(Prefs::hasKey("LariSkill"));
}

// The walker walks at 4 and the carry stack holds 1 while their keys were never written;
// the panel starts the run skill at 2, below that. A purchase writes the skill it bought,
// and the other one only where that cannot lower what the player has.
TEST(Skills, EitherFirstPurchaseWritesItsKeyAndNeverLowersTheOtherSkill) {
  struct Case {
    bool carry;
    int bawa, lari;  // -1: not written
  };
  for (const Case& c : {Case{true, 2, -1}, Case{false, 1, 6}}) {
    SCOPED_TRACE(c.carry ? "carry first" : "run first");
    SkillPanel p(2000);
    if (c.carry) p.skills->BuySkill();
    else p.skills->BuySkill2();
    EXPECT_EQ(p.storedMoney(), 0);
    EXPECT_EQ(Prefs::getInt("BawaItemSkill", -1), c.bawa);
    EXPECT_EQ(Prefs::getInt("LariSkill", -1), c.lari);
    EXPECT_EQ(Prefs::store().pendingCount(), 0u);
    EXPECT_EQ(p.sounds(), (std::vector<std::string>{"success"}));
    EXPECT_EQ(c.carry ? p.carryText->text : p.runText->text,
              "Skill Level: " + std::to_string(c.carry ? c.bawa : c.lari));
  }
}

// What the player can do after each purchase, read by the carry stack and the walker
// themselves: no purchase ever takes anything away.
TEST(Skills, EveryPurchaseOrderOnlyEverRaisesCapacityAndSpeed) {
  for (const std::string order : {"BBBBLL", "LBLBBB", "LLBBBB"}) {
    SCOPED_TRACE(order);
    SkillPanel p(6 * 2000);
    auto& player = p.world.createObject("Player");
    auto& magnet = player.addComponent<game::Magnet>();
    magnet.player = &player;
    auto& walker = player.addComponent<game::ThirdPersonController>();
    p.world.tick(kFrame);
    int capacity = magnet.jumlahDibawa;
    float speed = walker.movementSpeed;
    EXPECT_EQ(capacity, 1);
    EXPECT_EQ(speed, 4.0f);
    for (char step : order) {
      if (step == 'B') p.skills->BuySkill();
      else p.skills->BuySkill2();
      p.world.tick(kFrame);
      EXPECT_GE(magnet.jumlahDibawa, capacity) << "after " << step;
      EXPECT_GE(walker.movementSpeed, speed) << "after " << step;
      EXPECT_TRUE(magnet.jumlahDibawa > capacity || walker.movementSpeed > speed) << "bought nothing: " << step;
      capacity = magnet.jumlahDibawa;
      speed = walker.movementSpeed;
    }
    EXPECT_EQ(capacity, 5);
    EXPECT_EQ(speed, 10.0f);
  }
}

// A new save: the panel says level 1, and the carry stack holds one good.
TEST(Skills, ANewSaveCarriesWhatThePanelShows) {
  SkillPanel p(0);
  auto& player = p.world.createObject("Player");
  auto& magnet = player.addComponent<game::Magnet>();
  magnet.player = &player;
  magnet.itemTags = {"Ban"};
  auto& tyre = p.world.createObject("Ban");
  tyre.setTag("Ban");
  tyre.transform().setPosition({1, 0, 0});
  p.world.runFrames(2, kFrame);
  EXPECT_EQ(p.carryText->text, "Skill Level: " + std::to_string(magnet.jumlahDibawa));
  ASSERT_EQ(magnet.itemsInStack.size(), 1u);
  EXPECT_EQ(magnet.itemsInStack[0].get(), &tyre);
}

TEST(Skills, TooLittleMoneyRefusesWithSoundAndNoticeAndChargesNothing) {
  SkillPanel p(1999);
  p.skills->BuySkill();
  p.skills->BuySkill2();
  EXPECT_EQ(p.sounds(), (std::vector<std::string>{"refuse", "refuse"}));
  EXPECT_EQ(p.storedMoney(), 1999);
  EXPECT_FALSE(Prefs::hasKey("BawaItemSkill"));
  EXPECT_FALSE(Prefs::hasKey("LariSkill"));
  EXPECT_EQ(p.carryText->text, "Skill Level: 1");
  p.world.tick(kFrame);
  EXPECT_TRUE(p.panelShown(1));
}

TEST(Skills, MaxedSkillsHideTheirBuyControlsAndBuyNothingMore) {
  SkillPanel p(6 * 2000 + 7);
  for (int i = 0; i < 4; ++i) p.skills->BuySkill();
  p.skills->BuySkill2();
  p.world.tick(kFrame);
  EXPECT_FALSE(p.carryBuy->activeSelf());
  EXPECT_TRUE(p.runBuy->activeSelf());
  p.skills->BuySkill2();
  p.world.tick(kFrame);
  EXPECT_FALSE(p.runBuy->activeSelf());
  p.sounds();

  p.skills->BuySkill();
  p.skills->BuySkill2();
  EXPECT_TRUE(p.sounds().empty());
  EXPECT_EQ(p.storedMoney(), 7);
  EXPECT_EQ(Prefs::getInt("BawaItemSkill"), 5);
  EXPECT_EQ(Prefs::getInt("LariSkill"), 10);
}

TEST(Skills, AnUnsetRunControlNeitherFailsEveryFrameNorKeepsTheCarryOneShown) {
  SkillPanel p(4 * 2000 + 2 * 2000);
  p.skills->Skill2 = nullptr;
  for (int i = 0; i < 4; ++i) p.skills->BuySkill();
  p.skills->BuySkill2();
  p.skills->BuySkill2();
  engine::LogCapture log;
  p.world.runFrames(3, kFrame);
  EXPECT_FALSE(p.carryBuy->activeSelf());
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

TEST(Skills, SavedLevelsComeBackAtStart) {
  SkillPanel p(0);
  // A second panel starting after the levels were saved (a restart of the scene).
  Prefs::setInt("BawaItemSkill", 5);
  Prefs::setInt("LariSkill", 6);
  auto& again = p.world.createObject("SkillPanel2").addComponent<game::SkillController>();
  again.slider = p.carrySlider;
  again.slider2 = p.runSlider;
  again.skillLevelText = p.carryText;
  again.skillLevelText2 = p.runText;
  again.Skill1 = p.carryBuy;
  again.Skill2 = p.runBuy;
  p.world.tick(kFrame);
  EXPECT_EQ(again.carryLevel(), 5);
  EXPECT_EQ(again.runLevel(), 6);
  EXPECT_EQ(p.carryText->text, "Skill Level: 5");
  EXPECT_EQ(p.runSlider->value, 6);
  EXPECT_FALSE(p.carryBuy->activeSelf());
  EXPECT_TRUE(p.runBuy->activeSelf());
}

}  // namespace
