/*
 * Turns pointer positions into widget events. A walk down the canvases lists the widgets back to
 * front, and hitTest reads that list from its end to find what a press lands on. pointerDown looks
 * up the handlers once and keeps them per pointer, so moves and the release reach the same
 * components wherever the pointer has gone. Handlers run inside these calls and may press, release
 * or destroy the system, so the pointer table is updated before they are called and alive_ is
 * checked before members are used again.
 */
#include "engine/ui/pointer_input.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
namespace {

// The interfaces are not bases of Component, so a cast across the object finds them.
bool takesPointer(const Component& c) {
  return dynamic_cast<const ClickHandler*>(&c) || dynamic_cast<const PressHandler*>(&c) ||
         dynamic_cast<const DragHandler*>(&c);
}

bool isRaycastTarget(const GameObject& o) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) return true;
    if (takesPointer(*c)) return true;
  }
  return false;
}

// The nearest component, on the object or up through its parents, implementing I.
template <class I>
Component* nearest(GameObject* o) {
  // The search starts at the object itself, so a button's label with no handler of its own leads
  // to the button.
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
  return nullptr;
}

Component* nearestHandler(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && takesPointer(*c)) return c.get();
  return nullptr;
}

// Adds the object before its children, which gives back-to-front order. alpha and blocks are
// passed by value, so a group affects its own subtree and not its siblings: two nested groups at
// 0.5 give 0.25. Returning early drops the whole subtree.
void collect(GameObject& o, const CanvasFrame& frame, float alpha, bool blocks,
             std::vector<WidgetView>& out) {
  if (!o.activeInHierarchy() || frame.scale.x == 0 || frame.scale.y == 0) return;
  for (CanvasGroup* g : o.getComponents<CanvasGroup>())
    if (g->enabled()) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  WidgetView v;
  v.object = &o;
  v.canvas = frame.canvas;
  Vec2 a = frame.origin + Vec2{frame.scale.x * frame.rectMin.x, frame.scale.y * frame.rectMin.y};
  Vec2 b = a + Vec2{frame.scale.x * frame.rectSize.x, frame.scale.y * frame.rectSize.y};
  // A negative scale swaps the corners, so they are sorted to keep the rect's minimum below its
  // maximum.
  v.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  v.scale = frame.scale;
  v.alpha = alpha;
  v.blocksRaycasts = blocks;
  out.push_back(v);
  for (GameObject* child : o.children()) collect(*child, childFrame(frame, *child), alpha, blocks, out);
}

}  // namespace

std::vector<WidgetView> widgetsInDrawOrder(const World& world) {
  std::vector<WidgetView> out;
  for (Canvas* c : canvasesInDrawOrder(world)) {
    GameObject& root = c->gameObject();
    CanvasFrame frame = canvasFrame(root);
    // The canvas's own scale is ignored, but a canvas scaled to nothing is hidden.
    Vec3 s = root.transform().localScale();
    // Tested here because collect sees the frame's scale, which does not include the canvas's own.
    if (s.x == 0 || s.y == 0) continue;
    collect(root, frame, 1, true, out);
  }
  return out;
}

GameObject* PointerInput::hitTest(Vec2 p) const {
  std::vector<WidgetView> views = widgetsInDrawOrder(world_);
  // Last drawn is on top, so the first match from the end wins.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (!it->blocksRaycasts || !it->rect.contains(p) || !isRaycastTarget(*it->object)) continue;
    // A switched-off control lets the pointer through to what lies beneath.
    if (auto* sel = dynamic_cast<Selectable*>(nearestHandler(it->object)); sel && !sel->isInteractable())
      continue;
    return it->object;
  }
  return nullptr;
}

bool PointerInput::pressTaken(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.taken;
}

PointerEvent PointerInput::event(int pointerId, const Press& p, Vec2 position) const {
  PointerEvent e;
  e.pointerId = pointerId;
  e.position = position;
  e.pressPosition = p.pressPosition;
  // Measured from p.last, so callers build the event before they move p.last on.
  e.delta = position - p.last;
  e.canvasSize = canvasSize_;
  return e;
}

void PointerInput::deliver(Ref<Component>& target, const char* handler,
                           const std::function<void(Component&)>& f) {
  // The target may have been destroyed or disabled since the press, perhaps by an earlier handler
  // of the same event.
  Component* c = target.get();
  if (!c || !c->isActiveAndEnabled()) return;
  world_.guard(*c, handler, [&] { f(*c); });
}

void PointerInput::pointerDown(int pointerId, Vec2 at) {
  // A second press without a release first ends the old one, so its handlers still get their
  // release.
  if (pressed(pointerId)) pointerCancel(pointerId);
  Press p;
  p.pressPosition = p.last = at;
  GameObject* hit = hitTest(at);
  if (hit) {
    p.taken = true;
    p.press = nearest<PressHandler>(hit);
    p.click = nearest<ClickHandler>(hit);
    p.drag = nearest<DragHandler>(hit);
  }
  // A press anywhere but on the field being typed into ends its edit.
  auto alive = alive_;
  if (InputField* field = focusedField(); field && p.click.get() != field) field->endEdit();
  // An end-edit listener may have destroyed this system; the local shared flag outlives it and can
  // still be read.
  if (!*alive) return;
  // Stored before the handler runs, so a handler that asks about this pointer or releases it finds
  // the press.
  pointers_[pointerId] = p;
  PointerEvent e = event(pointerId, p, at);
  deliver(p.press, "OnPointerDown",
          [&](Component& c) { dynamic_cast<PressHandler&>(c).onPointerDown(e); });
}

void PointerInput::pointerMove(int pointerId, Vec2 at) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Work on a copy: a handler may press or release pointers and change the table.
  Press p = it->second;
  PointerEvent e = event(pointerId, p, at);
  p.last = at;
  // The distance counts from the press, not from the last move: with a threshold of 10, two moves
  // of 6 in one direction start the drag on the second (12), whose delta is still 6.
  if (!p.dragging && p.drag && (at - p.pressPosition).length() >= dragThreshold) {
    p.dragging = true;
    // A drag taken by another object than the one pressed cancels the click.
    if (p.click && &p.click->gameObject() != &p.drag->gameObject())
      p.eligibleForClick = false;
    pointers_[pointerId] = p;
    auto alive = alive_;
    deliver(p.drag, "OnBeginDrag", [&](Component& c) { dynamic_cast<DragHandler&>(c).onBeginDrag(e); });
    if (!*alive) return;
  } else {
    pointers_[pointerId] = p;
  }
  if (p.dragging)
    deliver(p.drag, "OnDrag", [&](Component& c) { dynamic_cast<DragHandler&>(c).onDrag(e); });
}

void PointerInput::pointerUp(int pointerId, Vec2 at) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Press p = it->second;
  // Removed before the handlers run, so pressed() is already false for them and one may start a
  // new press with this id.
  pointers_.erase(it);
  PointerEvent e = event(pointerId, p, at);
  auto alive = alive_;
  deliver(p.press, "OnPointerUp", [&](Component& c) { dynamic_cast<PressHandler&>(c).onPointerUp(e); });
  if (!*alive) return;
  if (p.eligibleForClick && p.click) {
    // Tested afresh, since the release handler may have moved or hidden widgets. Comparing the
    // nearest click handlers lets a press on a button's label and a release on its background
    // still count as a click.
    GameObject* under = hitTest(at);
    if (under && nearest<ClickHandler>(under) == p.click.get())
      deliver(p.click, "OnPointerClick",
              [&](Component& c) { dynamic_cast<ClickHandler&>(c).onPointerClick(e); });
    if (!*alive) return;
  }
  // Comes last, after release and click; a handler with both interfaces, such as Joystick, has
  // already let go by now.
  if (p.dragging)
    deliver(p.drag, "OnEndDrag", [&](Component& c) { dynamic_cast<DragHandler&>(c).onEndDrag(e); });
}

void PointerInput::pointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Press p = it->second;
  pointers_.erase(it);
  // A cancel brings no position, so the last known one is reported.
  PointerEvent e = event(pointerId, p, p.last);
  e.delta = {};
  auto alive = alive_;
  deliver(p.press, "OnPointerUp", [&](Component& c) { dynamic_cast<PressHandler&>(c).onPointerUp(e); });
  if (!*alive) return;
  if (p.dragging)
    deliver(p.drag, "OnEndDrag", [&](Component& c) { dynamic_cast<DragHandler&>(c).onEndDrag(e); });
}

void PointerInput::tap(Vec2 at, int pointerId) {
  auto alive = alive_;
  pointerDown(pointerId, at);
  if (*alive) pointerUp(pointerId, at);
}

void PointerInput::drag(Vec2 from, Vec2 to, int steps, int pointerId) {
  auto alive = alive_;
  pointerDown(pointerId, from);
  // At least one step, which avoids dividing by zero; a drag from x 0 to 40 in 4 steps visits 10,
  // 20, 30 and 40.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps && *alive; ++i)
    pointerMove(pointerId, from + (to - from) * (float(i) / float(steps)));
  if (*alive) pointerUp(pointerId, to);
}

InputField* PointerInput::focusedField() const { return dynamic_cast<InputField*>(focused_.get()); }

void PointerInput::setFocusedField(InputField* field) {
  focused_ = field ? Ref<Component>(field) : Ref<Component>();
}

void PointerInput::trackLookArea(TouchLookArea& area) {
  // onDrag calls this at each move, so an area already listed is not added twice.
  for (auto& r : lookAreas_)
    if (r.get() == &area) return;
  lookAreas_.emplace_back(&area);
}

void PointerInput::afterUpdate(float) {
  // Areas destroyed since the last frame leave empty references, which must go before the loop
  // below dereferences them.
  lookAreas_.erase(std::remove_if(lookAreas_.begin(), lookAreas_.end(),
                                  [](const Ref<TouchLookArea>& r) { return !r; }),
                   lookAreas_.end());
  for (auto& r : lookAreas_) r->frameRead();
}

}  // namespace engine::ui
