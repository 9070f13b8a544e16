#pragma once
// A button: click listeners, run by a pointer click or by click(). Its label is a child Text.
#include <functional>

#include "engine/ui/listeners.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Text;

class Button : public Behaviour<Button, Selectable>, public ClickHandler {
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

  void onPointerClick(const PointerEvent& e) override;

 private:
  Listeners<> onClick_;
};

}  // namespace engine::ui
