#pragma once
// Base of the controls the player can operate (button, slider, input field).
#include "engine/core/component.h"

namespace engine::ui {

class Selectable : public Component {
 public:
  // False stops the control from reacting; the pointer then passes through it.
  bool interactable = true;

  // Interactable, enabled, active in the scene and not switched off by a CanvasGroup.
  bool isInteractable() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
};

}  // namespace engine::ui
