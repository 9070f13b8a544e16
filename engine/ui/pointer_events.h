#pragma once
// Pointer events and the interfaces of the components that receive them. A component takes
// part by inheriting an interface beside its Behaviour base:
//
//   class DragUIItem : public engine::Behaviour<DragUIItem>, public engine::ui::DragHandler {
//     void onBeginDrag(const engine::ui::PointerEvent& e) override { ... }
//     ...
//   };
//
// The object must lie under a Canvas (its Widget gives the rect the pointer is tested
// against). Events go to the nearest object, from the one hit up through its parents,
// whose enabled components implement the interface.
#include "engine/core/math.h"

namespace engine::ui {

// One pointer event, in canvas space (origin bottom-left, reference pixels, +y up).
struct PointerEvent {
  // Which finger (or the mouse: 0).
  int pointerId = 0;
  // Where the pointer is now.
  Vec2 position;
  // Where it went down.
  Vec2 pressPosition;
  // Movement since the previous event of this pointer.
  Vec2 delta;
  // The canvas size the position is measured in (position / canvasSize is the viewport
  // point, (0,0) bottom-left, (1,1) top-right, for camera rays).
  Vec2 canvasSize;
  // position / canvasSize.
  Vec2 viewport() const {
    return {canvasSize.x > 0 ? position.x / canvasSize.x : 0,
            canvasSize.y > 0 ? position.y / canvasSize.y : 0};
  }
};

// Receives a press and release on the same object (after any drag of its own).
class ClickHandler {
 public:
  virtual ~ClickHandler() = default;
  // The pointer went down and up on this object.
  virtual void onPointerClick(const PointerEvent& e) = 0;
};

// Receives the pointer going down on this object and coming up again (wherever it is then).
class PressHandler {
 public:
  virtual ~PressHandler() = default;
  // The pointer went down on this object.
  virtual void onPointerDown(const PointerEvent& e) = 0;
  // The pointer that went down here came up.
  virtual void onPointerUp(const PointerEvent& e) = 0;
};

// Receives a drag that started on this object: once the pointer has moved past the drag
// threshold, every move until it comes up.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // The pointer moved past the threshold; position is where it is now. onDrag follows at
  // once with the same event.
  virtual void onBeginDrag(const PointerEvent& e) = 0;
  // Each move while dragging (delta is the move).
  virtual void onDrag(const PointerEvent& e) = 0;
  // The pointer came up (or the drag was cancelled).
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

}  // namespace engine::ui
