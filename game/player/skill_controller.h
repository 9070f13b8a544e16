#pragma once
// The skill panel: sells the carry skill (goods carried at once) and the run skill
// (walking speed) for 2000 coins a step, shows both levels, and saves them where the carry
// stack and the walker read them every frame. A purchase never lowers the other skill.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace game {

class SkillController : public engine::Behaviour<SkillController> {
 public:
  // Price of one step of either skill.
  static constexpr int kPrice = 2000;
  // First and top carry level.
  static constexpr int kFirstCarryLevel = 1;
  static constexpr int maxSkillLevel = 5;
  // First and top run level, and the run step per purchase.
  static constexpr int kFirstRunLevel = 2;
  static constexpr int kMaxRunLevel = 10;
  static constexpr int kRunStep = 4;

  // Shows the carry level.
  engine::Ref<engine::ui::Slider> slider;
  // Shows the run level.
  engine::Ref<engine::ui::Slider> slider2;
  // "Skill Level: n" of the carry skill.
  engine::Ref<engine::ui::Text> skillLevelText;
  // "Skill Level: n" of the run skill.
  engine::Ref<engine::ui::Text> skillLevelText2;
  // Hidden once the carry skill is at its top level.
  engine::ObjectRef Skill1;
  // Hidden once the run skill is at its top level.
  engine::ObjectRef Skill2;

  // Takes the saved levels and shows both.
  void start() override;
  // Hides the buy controls of maxed skills.
  void update() override;

  // Buys one carry level (bound to its buy button).
  void BuySkill();
  // Buys one run step (bound to its buy button).
  void BuySkill2();
  // Label and slider of the carry skill, showing shownCarryLevel().
  void UpdateSkillUI();
  // Label and slider of the run skill, showing shownRunLevel().
  void UpdateSkillUI2();
  // Writes both levels (a level below its never-written effect is left unwritten) and flushes.
  void SaveSkillLevel();

  // The carry level the panel holds.
  int carryLevel() const { return skillLevel; }
  // The run level the panel holds.
  int runLevel() const { return skillLevel2; }
  // The levels the panel shows: what it holds, within the skill's levels. A hand-edited
  // save may hold any number; the panel never shows a level no purchase can reach, nor one
  // that does not fit its label ("Skill Level: -3" or a seven-digit level on two lines).
  int shownCarryLevel() const;
  int shownRunLevel() const;

 private:
  // Charges one purchase; false (with the refusal sound and notice) when too poor.
  bool charge();

  int skillLevel = 1;
  int skillLevel2 = 2;
  std::string playerPrefsKey = "BawaItemSkill";
  std::string playerPrefsKey2 = "LariSkill";
};

}  // namespace game
