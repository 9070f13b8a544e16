#include "game/garage/canvas_place.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace game::canvas {

std::optional<engine::Vec2> pivotPosition(const engine::GameObject& widget) {
  engine::ui::CanvasFrame f = engine::ui::canvasFrame(widget);
  if (!f.canvas) return std::nullopt;
  return f.origin;
}

engine::Vec3 localPositionFor(const engine::GameObject& widget, engine::Vec2 canvasPoint) {
  const engine::Vec3 local = widget.transform().localPosition();
  engine::ui::CanvasFrame own = engine::ui::canvasFrame(widget);
  if (!own.canvas || !widget.parent()) return local;
  // The local position is in the parent's units: a move of d canvas pixels is d divided
  // by the parent's scale.
  engine::ui::CanvasFrame parent = engine::ui::canvasFrame(*widget.parent());
  if (parent.scale.x == 0 || parent.scale.y == 0) return local;
  const engine::Vec2 d = canvasPoint - own.origin;
  return {local.x + d.x / parent.scale.x, local.y + d.y / parent.scale.y, local.z};
}

float canvasWidth(const engine::GameObject& widget) {
  engine::ui::CanvasFrame f = engine::ui::canvasFrame(widget);
  return f.canvas ? f.canvas->size().x : 0.0f;
}

engine::Vec2 anchoredPoint(const engine::GameObject& widget, engine::Vec2 referencePoint) {
  engine::ui::CanvasFrame f = engine::ui::canvasFrame(widget);
  const engine::ui::Widget* w = widget.getComponent<engine::ui::Widget>();
  if (!f.canvas || !w || widget.parent() != &f.canvas->gameObject()) return referencePoint;
  // The anchor's reference point: the anchor itself, or the pivot's place between
  // stretched anchors.
  const engine::Vec2 anchor{w->anchorMin.x + (w->anchorMax.x - w->anchorMin.x) * w->pivot.x,
                            w->anchorMin.y + (w->anchorMax.y - w->anchorMin.y) * w->pivot.y};
  const engine::Vec2 grown = f.canvas->size() - f.canvas->referenceResolution;
  return referencePoint + engine::Vec2{anchor.x * grown.x, anchor.y * grown.y};
}

}  // namespace game::canvas
