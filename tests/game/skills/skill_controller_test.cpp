// The skill panel: purchases at 2000 coins write both skill keys, refusals charge nothing,
// maxed skills hide their buy controls, and saved levels come back at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/player/skill_controller.h"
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

TEST(Skills, EitherFirstPurchaseWritesBothKeysAndFlushes) {
  struct Case {
    bool carry;
    int bawa, lari;
  };
  for (const Case& c : {Case{true, 2, 2}, Case{false, 1, 6}}) {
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
