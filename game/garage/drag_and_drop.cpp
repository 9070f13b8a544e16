#include "game/garage/drag_and_drop.h"

#include <optional>

#include "engine/core/object.h"
#include "engine/scene/fields.h"
#include "game/garage/canvas_place.h"

namespace game {

void DragAndDrop::start() {
  rectTransform = gameObject().getComponent<engine::ui::Widget>();
  engine::ui::CanvasGroup* group = gameObject().getComponent<engine::ui::CanvasGroup>();
  // Without a group the panel could neither fade nor let the drop target see the pointer.
  canvasGroup = group ? group : &gameObject().addComponent<engine::ui::CanvasGroup>();
  const engine::Vec3 local = transform().localPosition();
  const engine::Vec2 pivot = canvas::pivotPosition(gameObject()).value_or(engine::Vec2{local.x, local.y});
  originalPosition = {pivot.x, pivot.y, local.z};
}

void DragAndDrop::onBeginDrag(const engine::ui::PointerEvent& e) {
  (void)e;
  canvasGroup->alpha = kDraggedAlpha;
  canvasGroup->blocksRaycasts = false;
}

void DragAndDrop::onDrag(const engine::ui::PointerEvent& e) {
  // The panel's pivot goes to the finger. (Placing it at whatever widget lies under the
  // finger would throw it to the corner whenever nothing does.)
  engine::Vec3 to = canvas::localPositionFor(gameObject(), e.position);
  to.z = originalPosition.z;
  transform().setLocalPosition(to);
}

void DragAndDrop::onEndDrag(const engine::ui::PointerEvent& e) {
  (void)e;
  canvasGroup->alpha = 1;
  canvasGroup->blocksRaycasts = true;
}

void DragAndDrop::onDisable() {
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = 1;
    group->blocksRaycasts = true;
  }
}

}  // namespace game

// A draggable panel has no designer fields: it finds its own widget and group.
RODADUA_COMPONENT(game::DragAndDrop, "DragAndDrop") {}
