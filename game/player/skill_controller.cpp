#include "game/player/skill_controller.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/sounds.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/player/magnet.h"

namespace game {

namespace {
constexpr int kPanelNotEnoughMoney = 1;
}  // namespace

void SkillController::start() {
  if (engine::Prefs::hasKey(playerPrefsKey)) skillLevel = engine::Prefs::getInt(playerPrefsKey);
  if (engine::Prefs::hasKey(playerPrefsKey2)) skillLevel2 = engine::Prefs::getInt(playerPrefsKey2);
  UpdateSkillUI();
  UpdateSkillUI2();
}

void SkillController::update() {
  // Either object may be left unset; the other is still hidden, and nothing fails per frame.
  if (engine::GameObject* run = Skill2.get(); run && skillLevel2 == kMaxRunLevel) run->setActive(false);
  if (engine::GameObject* carry = Skill1.get(); carry && skillLevel == maxSkillLevel) carry->setActive(false);
}

bool SkillController::charge() {
  const int m = money::storedBalance(keys::PlayerMoneyFallback);
  if (m < kPrice) {
    GameManagers::instance->PlayAudio(sound::kRefused);
    Orvek_CanvasNotif::instance->NotifCustom(kPanelNotEnoughMoney);
    return false;
  }
  engine::Prefs::setInt(keys::PlayerMoney, m - kPrice);
  engine::Prefs::flush();
  GameManagers::instance->PlayAudio(sound::kSuccess);
  return true;
}

void SkillController::BuySkill() {
  if (skillLevel >= maxSkillLevel) return;
  if (!charge()) return;
  skillLevel += 1;
  UpdateSkillUI();
  SaveSkillLevel();
}

void SkillController::BuySkill2() {
  if (skillLevel2 >= kMaxRunLevel) return;
  if (!charge()) return;
  skillLevel2 += kRunStep;
  UpdateSkillUI2();
  SaveSkillLevel();
}

int SkillController::shownCarryLevel() const {
  return std::clamp(skillLevel, kFirstCarryLevel, maxSkillLevel);
}

int SkillController::shownRunLevel() const { return std::clamp(skillLevel2, kFirstRunLevel, kMaxRunLevel); }

void SkillController::UpdateSkillUI() {
  const int shown = shownCarryLevel();
  skillLevelText->text = "Skill Level: " + engine::text::fromInt(shown);
  slider->setValue(static_cast<float>(shown));
}

void SkillController::UpdateSkillUI2() {
  const int shown = shownRunLevel();
  skillLevelText2->text = "Skill Level: " + engine::text::fromInt(shown);
  slider2->setValue(static_cast<float>(shown));
}

void SkillController::SaveSkillLevel() {
  // Both keys are saved together, except that a level still below what its reader gives a
  // never-written key stays unwritten: the panel starts the run skill at 2 while the walker
  // walks at 4 on a new save, and buying a carry level must not slow the player down.
  if (engine::Prefs::hasKey(playerPrefsKey2) || static_cast<float>(skillLevel2) >= keys::LariSkillFallback)
    engine::Prefs::setInt(playerPrefsKey2, skillLevel2);
  if (engine::Prefs::hasKey(playerPrefsKey) || skillLevel >= Magnet::kNewSaveCapacity)
    engine::Prefs::setInt(playerPrefsKey, skillLevel);
  engine::Prefs::flush();
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::SkillController, "SkillController") {
  f.field("slider", c.slider);
  f.field("slider2", c.slider2);
  f.field("skillLevelText", c.skillLevelText);
  f.field("skillLevelText2", c.skillLevelText2);
  f.field("Skill1", c.Skill1);
  f.field("Skill2", c.Skill2);
  f.operation("BuySkill", &game::SkillController::BuySkill);
  f.operation("BuySkill2", &game::SkillController::BuySkill2);
}
