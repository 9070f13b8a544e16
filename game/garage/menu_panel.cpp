/*
 * Toggles a menu by reading the panel's own active flag instead of keeping a second open state, so
 * a panel switched elsewhere still toggles correctly. Opening activates the panel first, then asks
 * the tabs for firstPopup only when they record no open popup.
 */
#include "game/garage/menu_panel.h"

#include "engine/scene/fields.h"

namespace game {

void MenuPanel::BukaMenu() {
  panel->setActive(true);
  if (TabButtonController* t = tabs.get(); t && t->currentPopup() < 0) t->ShowPopup(firstPopup);
}

void MenuPanel::TutupMenu() { panel->setActive(false); }

void MenuPanel::BukaTutupMenu() {
  if (isOpen()) TutupMenu();
  else BukaMenu();
}

bool MenuPanel::isOpen() const {
  const engine::GameObject* p = panel.get();
  return p && p->activeSelf();
}

}  // namespace game

// Designer fields and the operations the menu button and the close button call.
RODADUA_COMPONENT(game::MenuPanel, "MenuPanel") {
  f.field("panel", c.panel);
  f.field("tabs", c.tabs);
  f.field("firstPopup", c.firstPopup);
  f.operation("BukaMenu", &game::MenuPanel::BukaMenu);
  f.operation("TutupMenu", &game::MenuPanel::TutupMenu);
  f.operation("BukaTutupMenu", &game::MenuPanel::BukaTutupMenu);
}
