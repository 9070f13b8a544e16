#pragma once
// The root of a UI tree and the group opacity that affects a widget and its descendants.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

// Reference resolution every canvas is laid out for.
inline constexpr Vec2 kReferenceResolution{1920, 1080};

// Where a canvas is drawn: over the 3D view, or in the world at its object.
enum class CanvasMode { Screen, World };
// Which way a world canvas turns: square to the camera (labels), or with its object
// (a sign on a board, read from the object's -Z side looking along +Z).
enum class CanvasFacing { Camera, Object };

// The root of a UI tree. A screen canvas is drawn over the 3D view at the reference
// resolution and its own transform is ignored: it always spans the whole canvas. A world
// canvas is laid out at its reference resolution and shown in the 3D view as a rectangle
// of worldSize metres centred on its object, hidden by solids in front of it.
class Canvas final : public Behaviour<Canvas> {
 public:
  // Canvases with a higher order are drawn above (and hit before) lower ones; equal orders
  // keep scene order.
  int sortOrder = 0;
  // The layout size the designer built for.
  Vec2 referenceResolution = kReferenceResolution;
  CanvasMode renderMode = CanvasMode::Screen;
  // World canvases only.
  CanvasFacing facing = CanvasFacing::Camera;
  // Width and height in metres (times the object's scale) of a world canvas.
  Vec2 worldSize{1, 0.5f};

  bool inWorld() const { return renderMode == CanvasMode::World; }

  // The canvas's current size in reference pixels: the front end's canvas size when it set
  // one (a wider window gives more width), else the reference resolution; a world canvas
  // is always its reference resolution.
  Vec2 size() const;
};

// Root screen canvases in drawing order (lowest first): active and enabled, sorted by
// sortOrder, then scene order. World canvases are not among them: they take no pointer.
std::vector<Canvas*> canvasesInDrawOrder(const World& world);
// Root world canvases, active and enabled, in scene order.
std::vector<Canvas*> worldCanvases(const World& world);

// Group opacity: fades a widget and its descendants, and can make them ignore the pointer
// or stop their controls from reacting.
class CanvasGroup : public Behaviour<CanvasGroup> {
 public:
  // Multiplies the opacity of everything below; groups down a chain multiply.
  float alpha = 1;
  // False makes the controls below non-interactable.
  bool interactable = true;
  // False lets the pointer pass through everything below to what lies underneath.
  bool blocksRaycasts = true;
};

// Product of the alphas of the enabled groups on the object and its ancestors.
float groupAlpha(const GameObject& object);
// False when an enabled group on the object or an ancestor is not interactable.
bool groupsInteractable(const GameObject& object);
// False when an enabled group on the object or an ancestor lets the pointer through.
bool groupsBlockRaycasts(const GameObject& object);

}  // namespace engine::ui
