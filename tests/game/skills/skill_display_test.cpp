// What the skill panel shows for a saved level: the level within the skill's own range, so a
// hand-edited save never shows "Skill Level: -3" or a seven-digit level that wraps onto two
// lines; levels a purchase can reach show as they are.
#include <gtest/gtest.h>

#include <string>

#include "game/player/skill_controller.h"
#include "tests/game/core/workshop_fixture.h"

namespace {

using engine::Prefs;

struct Panel : gametest::Workshop {
  game::SkillController* skills = nullptr;
  engine::ui::Slider* carrySlider = nullptr;
  engine::ui::Slider* runSlider = nullptr;
  engine::ui::Text* carryText = nullptr;
  engine::ui::Text* runText = nullptr;

  Panel(int carry, int run) {
    Prefs::setInt("BawaItemSkill", carry);
    Prefs::setInt("LariSkill", run);
    auto& panel = world.createObject("SkillPanel");
    carrySlider = &world.createObject("Slider", &panel).addComponent<engine::ui::Slider>();
    runSlider = &world.createObject("Slider2", &panel).addComponent<engine::ui::Slider>();
    carrySlider->maxValue = 5;
    runSlider->maxValue = 10;
    carryText = &world.createObject("Text", &panel).addComponent<engine::ui::Text>();
    runText = &world.createObject("Text2", &panel).addComponent<engine::ui::Text>();
    skills = &panel.addComponent<game::SkillController>();
    skills->slider = carrySlider;
    skills->slider2 = runSlider;
    skills->skillLevelText = carryText;
    skills->skillLevelText2 = runText;
    skills->Skill1 = &world.createObject("Skill1", &panel);
    skills->Skill2 = &world.createObject("Skill2", &panel);
    world.tick(gametest::kFrame);
  }
};

TEST(SkillDisplay, ShowsTheSavedLevelWithinTheSkillsRange) {
  const struct {
    int carry, run;
    const char* carryShown;
    const char* runShown;
  } cases[] = {
      {-3, -3, "Skill Level: 1", "Skill Level: 2"},
      {0, 0, "Skill Level: 1", "Skill Level: 2"},
      {1000000, 1000000, "Skill Level: 5", "Skill Level: 10"},
      {3, 6, "Skill Level: 3", "Skill Level: 6"},  // reachable levels as they are
      {5, 10, "Skill Level: 5", "Skill Level: 10"},
      {4, 5, "Skill Level: 4", "Skill Level: 5"},   // in range though no purchase gives 5
  };
  for (const auto& c : cases) {
    Panel p(c.carry, c.run);
    EXPECT_EQ(p.carryText->text, c.carryShown) << c.carry;
    EXPECT_EQ(p.runText->text, c.runShown) << c.run;
    // The slider agrees with its label.
    EXPECT_EQ("Skill Level: " + std::to_string(static_cast<int>(p.carrySlider->value)), c.carryShown) << c.carry;
    EXPECT_EQ("Skill Level: " + std::to_string(static_cast<int>(p.runSlider->value)), c.runShown) << c.run;
    // Only the showing is bounded: the panel still holds, and the save still has, the value.
    EXPECT_EQ(p.skills->carryLevel(), c.carry);
    EXPECT_EQ(Prefs::getInt("LariSkill"), c.run);
  }
}

}  // namespace
