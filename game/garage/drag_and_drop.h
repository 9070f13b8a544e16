#pragma once
// A plain draggable panel: it follows the finger, half-transparent and letting the pointer
// through to whatever lies beneath while it is dragged, and stays where it is dropped.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget.h"

namespace game {

class DragAndDrop : public engine::Behaviour<DragAndDrop>, public engine::ui::DragHandler {
 public:
  // Opacity while dragged.
  static constexpr float kDraggedAlpha = 0.6f;

  // Its own widget rectangle and group opacity (looked up at start).
  engine::Ref<engine::ui::Widget> rectTransform;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  // Its position at start: canvas x and y of its pivot, and its depth.
  engine::Vec3 originalPosition;

  // Finds its widget and group opacity (adding the group when the panel has none).
  void start() override;
  void onBeginDrag(const engine::ui::PointerEvent& e) override;
  void onDrag(const engine::ui::PointerEvent& e) override;
  void onEndDrag(const engine::ui::PointerEvent& e) override;
  // Hidden in the middle of a drag (the drag's end never comes): solid and catching the
  // pointer again, or the panel would open see-through and click-through next time.
  void onDisable() override;
};

}  // namespace game
