/*
 * Shows one popup at a time, with currentPopupID recording which one is open. Opening clears every
 * popup and indicator before raising the new pair, while closing a popup acts only on the recorded
 * one. The button dip does not touch that state and runs as two chained tweens.
 */
#include "game/garage/tab_button_controller.h"

#include "engine/core/failure.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "game/core/game_managers.h"
#include "game/core/sounds.h"

namespace game {

namespace {
constexpr float kPopInSeconds = 0.5f;
constexpr float kDipSeconds = 0.1f;
constexpr float kDipScale = 0.9f;

void setShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* object = o.get()) object->setActive(shown);
}
}  // namespace

void TabButtonController::ShowPopup(int popupID) {
  // Without the last test, pressing the open tab again would shrink its popup to nothing and
  // replay the scale-in.
  if (popupID < 0 || popupID >= static_cast<int>(popups.size()) || popupID == currentPopupID) return;
  HideAllPopups();
  engine::GameObject& popup = *engine::at(popups, popupID);
  popup.setActive(true);
  // The tween needs this zero start to grow the popup from nothing; OutBack carries it slightly
  // past 1 before it settles.
  popup.transform().setLocalScale(engine::Vec3::zero());
  engine::tween::scaleTo(popup, 1.0f, kPopInSeconds).setEase(engine::tween::Ease::OutBack);
  setShown(engine::at(imageIndicators, popupID), true);
  // HideAllPopups() leaves the previous ID in place, so this assignment is what moves the record
  // to the new popup.
  currentPopupID = popupID;
}

void TabButtonController::HidePopup(int popupID) {
  if (popupID >= 0 && popupID < static_cast<int>(popups.size()) && popupID == currentPopupID) {
    setShown(engine::at(popups, popupID), false);
    if (popupID < static_cast<int>(imageIndicators.size())) setShown(imageIndicators[static_cast<size_t>(popupID)], false);
    currentPopupID = -1;
  }
  HideAllImageIndicators();
}

void TabButtonController::HideAllPopups() {
  for (const engine::ObjectRef& p : popups) setShown(p, false);
  HideAllImageIndicators();
}

void TabButtonController::HideAllImageIndicators() {
  for (const engine::ObjectRef& i : imageIndicators) setShown(i, false);
}

void TabButtonController::PlayButtonClickEffect(int buttonIndex) {
  engine::GameObject& button = engine::at(buttons, buttonIndex)->gameObject();
  // The callback runs after the dip, when the button may be gone, so it captures an object
  // reference and looks the button up again before scaling it back.
  engine::ObjectRef target(&button);
  engine::tween::scaleTo(button, kDipScale, kDipSeconds).onComplete([target] {
    // The workshop's game manager plays the menu's sounds; a scene without one stays quiet.
    if (GameManagers* gm = GameManagers::instance.get()) gm->PlayAudio(sound::kClick);
    if (engine::GameObject* b = target.get()) engine::tween::scaleTo(*b, 1.0f, kDipSeconds);
  });
}

}  // namespace game

// Designer fields and the operations the tab buttons call.
RODADUA_COMPONENT(game::TabButtonController, "TabButtonController") {
  f.field("popups", c.popups);
  f.field("buttons", c.buttons);
  f.field("imageIndicators", c.imageIndicators);
  f.operation("ShowPopup", &game::TabButtonController::ShowPopup);
  f.operation("HidePopup", &game::TabButtonController::HidePopup);
  f.operation("HideAllPopups", &game::TabButtonController::HideAllPopups);
  f.operation("PlayButtonClickEffect", &game::TabButtonController::PlayButtonClickEffect);
}
