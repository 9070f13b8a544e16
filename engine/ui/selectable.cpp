/*
 * Combines a control's own flag, its enabled and active state, and its groups' verdict.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupsInteractable(gameObject());
}

}  // namespace engine::ui
