#pragma once
// A tabbed menu: one pop-up panel open at a time, opened with a springy scale-in and
// marked by its indicator image; tab buttons dip and click when pressed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace game {

class TabButtonController : public engine::Behaviour<TabButtonController> {
 public:
  // The pop-up panels; a panel's index is its popup ID.
  std::vector<engine::ObjectRef> popups;
  // The tab buttons.
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  // One indicator per popup ID, at the same index.
  std::vector<engine::ObjectRef> imageIndicators;

  // Opens popup `popupID` alone, springing it in from nothing; an ID outside the popups or
  // the popup already open changes nothing.
  void ShowPopup(int popupID);
  // Closes popup `popupID` when it is the open one; every indicator goes dark either way.
  void HidePopup(int popupID);
  // Hides every popup and indicator. The open popup stays recorded as open, so showing it
  // again does nothing until another popup was shown or it was hidden with HidePopup.
  void HideAllPopups();
  // Dips button `buttonIndex` to 0.9 and back with the click sound between.
  void PlayButtonClickEffect(int buttonIndex);

  // The open popup, -1 for none.
  int currentPopup() const { return currentPopupID; }

 private:
  void HideAllImageIndicators();

  int currentPopupID = -1;
};

}  // namespace game
