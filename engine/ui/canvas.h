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

// The root of a UI tree, drawn over the 3D view at the reference resolution. Its own
// transform is ignored: it always spans the whole canvas.
class Canvas : public Behaviour<Canvas> {
 public:
  // Canvases with a higher order are drawn above (and hit before) lower ones; equal orders
  // keep scene order.
  int sortOrder = 0;
  // The layout size the designer built for.
  Vec2 referenceResolution = kReferenceResolution;

  // The canvas's current size in reference pixels: the front end's canvas size when it set
  // one (a wider window gives more width), else the reference resolution.
  Vec2 size() const;
};

// Root canvases in drawing order (lowest first): active and enabled, sorted by sortOrder,
// then scene order.
std::vector<Canvas*> canvasesInDrawOrder(const World& world);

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
