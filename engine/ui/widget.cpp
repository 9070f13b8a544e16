/*
 * Places UI objects in canvas space by walking up the parents to the root canvas and composing one
 * frame per level on the way back down. canvasRect, canvasToLocal and localToCanvas each recompute
 * that chain through canvasFrame, so they follow the current transforms and nothing is cached.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// A root canvas is an object carrying an enabled Canvas with no canvas above it; nested
// canvases lay out like plain widgets.
Canvas* rootCanvasOn(const GameObject& o) {
  Canvas* c = o.getComponent<Canvas>();
  if (!c) return nullptr;
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return nullptr;
  return c;
}

}  // namespace

Vec2 Widget::anchoredPosition() const {
  Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void Widget::setAnchoredPosition(Vec2 p) {
  Vec3 l = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, l.z});
}

Rect Widget::canvasRect() const { return ui::canvasRect(gameObject()); }

CanvasFrame childFrame(const CanvasFrame& parent, const GameObject& child) {
  static const Widget kDefaults;
  const Widget* w = child.getComponent<Widget>();
  const Widget& d = w ? *w : kDefaults;
  // Anchors 0 and 1 in a parent 400 wide stretch by 400; a size of -20 then leaves 380.
  Vec2 stretch = mul(d.anchorMax - d.anchorMin, parent.rectSize);
  Vec2 size = d.size + stretch;
  // With separate anchors the pivot picks the point between them: pivot 0.5 hangs from their
  // middle.
  Vec2 anchorPoint = parent.rectMin + mul(lerp2(d.anchorMin, d.anchorMax, d.pivot), parent.rectSize);
  Vec3 lp = child.transform().localPosition();
  Vec3 ls = child.transform().localScale();
  CanvasFrame f;
  f.canvas = parent.canvas;
  // Only the parent's scale applies to the offset; the object's own scale grows it around its
  // pivot without moving it.
  f.origin = parent.origin + mul(parent.scale, anchorPoint + Vec2{lp.x, lp.y});
  f.scale = mul(parent.scale, {ls.x, ls.y});
  f.rectSize = size;
  f.rectMin = mul(d.pivot, size) * -1.0f;
  return f;
}

CanvasFrame canvasFrame(const GameObject& object) {
  // The root ends the recursion, and its own transform is not read.
  if (Canvas* c = rootCanvasOn(object)) {
    CanvasFrame f;
    f.canvas = c;
    f.rectSize = c->size();
    return f;
  }
  if (!object.parent()) return {};
  CanvasFrame parent = canvasFrame(*object.parent());
  // A null canvas passes down every level, so callers test only f.canvas.
  if (!parent.canvas) return {};
  return childFrame(parent, object);
}

Rect canvasRect(const GameObject& object) {
  CanvasFrame f = canvasFrame(object);
  if (!f.canvas) return {};
  Vec2 a = f.origin + mul(f.scale, f.rectMin);
  Vec2 b = f.origin + mul(f.scale, f.rectMin + f.rectSize);
  // A negative scale swaps the corners, so they are sorted again to keep min below max.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

std::optional<Vec2> canvasToLocal(const GameObject& object, Vec2 canvasPoint) {
  CanvasFrame f = canvasFrame(object);
  // A zero scale on either axis, its own or an ancestor's, cannot be inverted.
  if (!f.canvas || f.scale.x == 0 || f.scale.y == 0) return std::nullopt;
  Vec2 d = canvasPoint - f.origin;
  return Vec2{d.x / f.scale.x, d.y / f.scale.y};
}

Vec2 localToCanvas(const GameObject& object, Vec2 localPoint) {
  CanvasFrame f = canvasFrame(object);
  return f.origin + mul(f.scale, localPoint);
}

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Widget, "Widget") {
  f.field("size", c.size);
  f.field("pivot", c.pivot);
  f.field("anchorMin", c.anchorMin);
  f.field("anchorMax", c.anchorMax);
}
