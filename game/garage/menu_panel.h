#pragma once
// The one button that opens and closes a tabbed menu. Opening shows the menu with its last
// tab, or with the first tab when none was open yet.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/garage/tab_button_controller.h"

namespace game {

class MenuPanel : public engine::Behaviour<MenuPanel> {
 public:
  // The menu: its tab bar and pop-up panels.
  engine::ObjectRef panel;
  // The menu's tabs.
  engine::Ref<TabButtonController> tabs;
  // The tab shown when the menu first opens.
  int firstPopup = 0;

  // Shows the menu.
  void BukaMenu();
  // Hides the menu (its tabs stay as they were).
  void TutupMenu();
  // Opens a closed menu, closes an open one.
  void BukaTutupMenu();

  // True while the menu shows.
  bool isOpen() const;
};

}  // namespace game
