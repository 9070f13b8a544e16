#pragma once
// Placing widgets by canvas position. The garage's opening and the draggable panel think
// in screen units (canvas space: reference pixels from the bottom-left corner), while a
// widget's transform holds an offset from its anchor; these turn one into the other.
#include <optional>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game::canvas {

// Where the widget's pivot is in canvas space, or nullopt when it hangs under no canvas.
std::optional<engine::Vec2> pivotPosition(const engine::GameObject& widget);

// The local position that puts the widget's pivot at `canvasPoint`, keeping its depth;
// its current local position when it hangs under no canvas or its parent is scaled to
// nothing (there is no such position then).
engine::Vec3 localPositionFor(const engine::GameObject& widget, engine::Vec2 canvasPoint);

// The width of the canvas the widget hangs under, in reference pixels (0 under none).
float canvasWidth(const engine::GameObject& widget);

// Where a point of the layout as drawn for the canvas's reference resolution lies on the
// canvas as it is now, for a widget placed on the canvas itself: the point keeps its
// distance from the widget's anchor, so a widget anchored to the top edge stays as far below
// it on any screen shape. The point itself on a canvas of the reference size, under no
// canvas, or for a widget deeper in the tree (its parent carries the stretch).
engine::Vec2 anchoredPoint(const engine::GameObject& widget, engine::Vec2 referencePoint);

}  // namespace game::canvas
