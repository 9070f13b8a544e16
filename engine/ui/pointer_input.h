#pragma once
// Pointer input for the widgets. The front end (and tests) call pointerDown / pointerMove /
// pointerUp with points in canvas space (origin at the canvas's bottom-left, +y up,
// reference pixels); the events reach the widgets at once:
//   - a press and release on the same clickable widget clicks it (Button listeners run);
//   - a move past dragThreshold starts a drag on the nearest drag handler under the press;
//   - the topmost widget under the point takes the press: drawing order is hierarchy
//     order (later on top), canvases by sort order. Inactive or zero-scaled widgets, those
//     under a CanvasGroup that does not block raycasts, and non-interactable controls are
//     passed over; an Image (or a Text with raycastTarget) blocks what lies beneath.
//
//   auto& pointer = world.system<engine::ui::PointerInput>();
//   pointer.pointerDown(0, {960, 540});
//   pointer.pointerUp(0, {960, 540});
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class InputField;
class TouchLookArea;

// One widget as the front end draws it.
struct WidgetView {
  // The UI object.
  GameObject* object = nullptr;
  // The root canvas it hangs under.
  Canvas* canvas = nullptr;
  // Its rect in canvas space.
  Rect rect;
  // Canvas units per local unit (a label's font size scales with it).
  Vec2 scale{1, 1};
  // Product of the CanvasGroup alphas above it.
  float alpha = 1;
  // False when a CanvasGroup above lets the pointer pass.
  bool blocksRaycasts = true;
};

// Every active UI object in drawing order (back to front), with its canvas rect. Objects
// scaled to nothing, and everything below them, are left out.
std::vector<WidgetView> widgetsInDrawOrder(const World& world);

class PointerInput : public System {
 public:
  explicit PointerInput(World& world) : System(world) {}
  ~PointerInput() override { *alive_ = false; }

  // Moves shorter than this (reference pixels) from the press are not yet a drag.
  float dragThreshold = 10;

  // A pointer (finger, or the mouse as 0) went down, moved or came up at a canvas point.
  void pointerDown(int pointerId, Vec2 canvasPoint);
  void pointerMove(int pointerId, Vec2 canvasPoint);
  void pointerUp(int pointerId, Vec2 canvasPoint);
  // Ends a press without a click (the window lost the pointer).
  void pointerCancel(int pointerId);
  // A press and release at one point.
  void tap(Vec2 canvasPoint, int pointerId = 0);
  // Press at `from`, move to `to` in `steps` even moves, release at `to`.
  void drag(Vec2 from, Vec2 to, int steps = 4, int pointerId = 0);
  // True while this pointer is down.
  bool pressed(int pointerId) const { return pointers_.count(pointerId) > 0; }
  // True when the press of this pointer went to a widget (the front end uses the rest for
  // its own look area).
  bool pressTaken(int pointerId) const;

  // The topmost object under the point that takes the pointer, or nullptr.
  GameObject* hitTest(Vec2 canvasPoint) const;

  // The canvas size in reference pixels the front end lays the canvases out in; the
  // reference resolution until it says otherwise.
  Vec2 canvasSize() const { return canvasSize_; }
  void setCanvasSize(Vec2 size) { canvasSize_ = size; }

  // The input field being typed into, or nullptr.
  InputField* focusedField() const;
  // Records which field is focused (InputField::focus and endEdit call it).
  void setFocusedField(InputField* field);

  // Look areas write their axis during pointer moves; after the per-frame handlers read
  // it, the frame's movement is used up.
  void afterUpdate(float dt) override;
  // Called by TouchLookArea when it starts or stops writing its axis.
  void trackLookArea(TouchLookArea& area);

 private:
  // What one pointer pressed.
  struct Press {
    Ref<Component> press;  // PressHandler
    Ref<Component> click;  // ClickHandler
    Ref<Component> drag;   // DragHandler
    Vec2 pressPosition;
    Vec2 last;
    bool dragging = false;
    bool eligibleForClick = true;
    bool taken = false;
  };
  PointerEvent event(int pointerId, const Press& p, Vec2 position) const;
  void deliver(Ref<Component>& target, const char* handler, const std::function<void(Component&)>& f);

  // A handler may load another scene at once, which destroys this system mid-call.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Vec2 canvasSize_ = kReferenceResolution;
  std::unordered_map<int, Press> pointers_;
  Ref<Component> focused_;
  std::vector<Ref<TouchLookArea>> lookAreas_;
};

}  // namespace engine::ui
