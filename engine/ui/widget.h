#pragma once
// Widget rectangles. A UI object is an ordinary GameObject under a Canvas: its Transform's
// local position is the offset of its pivot from its anchor point in the parent's rect, in
// reference pixels, and its local scale is the visible size factor (a scale tween on a
// panel is its pop-in). Canvas space has its origin at the canvas's bottom-left corner,
// +x right and +y up, in reference pixels. Widget rotation is not honoured by the rects.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle in canvas space.
struct Rect {
  // Lower-left and upper-right corners.
  Vec2 min;
  Vec2 max;
  // Width and height.
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // True for a point inside or on the edge; an empty rect contains nothing.
  bool contains(Vec2 p) const {
    return max.x > min.x && max.y > min.y && p.x >= min.x && p.x <= max.x && p.y >= min.y &&
           p.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

// The rectangle of a UI object (Unity's RectTransform, without rotation).
class Widget final : public Behaviour<Widget> {
 public:
  // Size in reference pixels (added to the stretch between the anchors when they differ).
  Vec2 size{100, 100};
  // The point of the rect that the local position places, (0,0) bottom-left, (1,1) top-right.
  Vec2 pivot{0.5f, 0.5f};
  // Where in the parent's rect the widget hangs, as fractions of the parent's size; equal
  // corners anchor to a point, different ones stretch the widget with the parent.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};

  // Anchors both corners at one point of the parent's rect.
  void setAnchor(Vec2 point) { anchorMin = anchorMax = point; }
  // The pivot's offset from the anchor point (the local position's x and y).
  Vec2 anchoredPosition() const;
  // Sets the local position's x and y, keeping its depth.
  void setAnchoredPosition(Vec2 p);
  // This widget's rect in canvas space.
  Rect canvasRect() const;
};

// How a UI object's local units map to canvas space: canvas = origin + scale * local.
struct CanvasFrame {
  // Canvas position of the object's pivot.
  Vec2 origin;
  // Canvas units per local unit (the product of the local scales up to the canvas).
  Vec2 scale{1, 1};
  // The object's rect in its own local units: lower-left corner and size.
  Vec2 rectMin;
  Vec2 rectSize;
  // The root Canvas the object hangs under, or nullptr when it is not part of a UI tree.
  Canvas* canvas = nullptr;
};

// The frame of any object; objects without a Widget count as a 100x100 centred widget and
// a root Canvas spans the whole canvas.
CanvasFrame canvasFrame(const GameObject& object);
// The object's rect in canvas space (empty when it is not under a canvas).
Rect canvasRect(const GameObject& object);
// A canvas point in the object's local units (pivot at the origin); nullopt when the object
// is scaled to nothing or not under a canvas.
std::optional<Vec2> canvasToLocal(const GameObject& object, Vec2 canvasPoint);
// A local point of the object in canvas space.
Vec2 localToCanvas(const GameObject& object, Vec2 localPoint);
// The frame of a child placed under `parent` with the given widget values and transform.
CanvasFrame childFrame(const CanvasFrame& parent, const GameObject& child);

}  // namespace engine::ui
