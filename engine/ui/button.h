#pragma once
// A button: click listeners, run by a pointer click or by click(). Its label is a child Text.
// It also reports being held: press listeners run when a pointer goes down on it, release
// listeners when that pointer comes up (wherever it is then), or when the button is switched
// off or hidden while held, so a held throttle or a slow-walk key never sticks. A button
// removed while held lets go without calling them (its scene may be going with it).
#include <functional>

#include "engine/ui/listeners.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Text;

class Button : public Behaviour<Button, Selectable>, public ClickHandler, public PressHandler {
 public:
  // Adds a click listener; returns its id for removeListener.
  int addListener(std::function<void()> listener);
  // False when no listener has this id.
  bool removeListener(int id);
  void removeAllListeners();
  size_t listenerCount() const;
  // Clicks as the pointer would: when the button is interactable (and active), runs every
  // listener in the order added, each guarded (a failure is logged and the rest still run).
  // Returns whether it clicked.
  bool click();
  // The first Text on this object or below (the label), or nullptr.
  Text* label() const;

  // Hold listeners; each list has its own ids.
  int addPressListener(std::function<void()> listener);
  int addReleaseListener(std::function<void()> listener);
  bool removePressListener(int id);
  bool removeReleaseListener(int id);
  // True from a press until its release.
  bool isHeld() const { return held_; }
  // Holds the button down as a pointer would (when interactable); false when it did not
  // take the press (not interactable, or already held).
  bool press();
  // Lets it go; false when it was not held.
  bool release();

  void onPointerClick(const PointerEvent& e) override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;

 private:
  Listeners<> onClick_;
  Listeners<> onPress_;
  Listeners<> onRelease_;
  bool held_ = false;
};

}  // namespace engine::ui
