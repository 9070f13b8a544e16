/*
 * Prepares world canvases for drawing. worldCanvasesBackToFront picks the canvases and their
 * order, worldCanvasWidgets flattens one canvas's object tree into a list of widgets, and
 * worldCanvasMatrix places that canvas's pixels in the world. The last two use different pixel
 * spaces: widget rects have +y up, while the matrix expects +y down, so rects must be flipped
 * before they go through it.
 */
#include "app/render/world_canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/view_math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace app::render {
namespace {

using engine::ui::Canvas;
using engine::ui::CanvasFrame;
using engine::ui::WidgetView;

// Walks depth first and adds a parent before its children, so children draw over it. Alpha is
// passed by value: nested groups of 0.5 and 0.5 give 0.25, and siblings are unaffected.
void collect(engine::GameObject& o, const CanvasFrame& frame, float alpha,
             std::vector<WidgetView>& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!o.activeInHierarchy() || frame.scale.x == 0 || frame.scale.y == 0) return;
  for (engine::ui::CanvasGroup* g : o.getComponents<engine::ui::CanvasGroup>())
    if (g->enabled()) alpha *= g->alpha;
  WidgetView v;
  v.object = &o;
  v.canvas = frame.canvas;
  engine::Vec2 a = frame.origin + engine::Vec2{frame.scale.x * frame.rectMin.x, frame.scale.y * frame.rectMin.y};
  engine::Vec2 b = a + engine::Vec2{frame.scale.x * frame.rectSize.x, frame.scale.y * frame.rectSize.y};
  // A negative scale swaps the corners: origin 100, scale -1, rectMin 0 and size 50 give a = 100
  // and b = 50, stored as 50 to 100.
  v.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  v.scale = frame.scale;
  v.alpha = alpha;
  v.blocksRaycasts = false;
  out.push_back(v);
  for (engine::GameObject* child : o.children())
    collect(*child, engine::ui::childFrame(frame, *child), alpha, out);
}

}  // namespace

glm::mat4 worldCanvasMatrix(const Canvas& canvas, const ViewSetup& view) {
  const engine::Transform& t = canvas.transform();
  engine::Vec2 px = canvas.size();
  engine::Vec3 p = t.position();
  engine::Vec3 s = t.lossyScale();
  glm::mat4 pose = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z)) *
                   rotationMatrix(canvas.facing == engine::ui::CanvasFacing::Camera
                                      ? view.rotation
                                      : t.rotation());
  glm::mat4 metres = glm::scale(glm::mat4(1), glm::vec3(canvas.worldSize.x * s.x,
                                                        canvas.worldSize.y * s.y, 1));
  // Pixels to a unit square centred on the object, +y up.
  glm::mat4 unit(1);
  // glm indexes columns first, so unit[3] is the translation. On a canvas 200 pixels wide, x = 0
  // maps to -0.5 and x = 200 to 0.5; y = 0 maps to 0.5, the top edge. A size of 0 gives a factor
  // of 0 instead of a division by zero.
  unit[0][0] = px.x > 0 ? 1 / px.x : 0;
  unit[1][1] = px.y > 0 ? -1 / px.y : 0;
  unit[3][0] = -0.5f;
  unit[3][1] = 0.5f;
  return pose * metres * unit;
}

std::vector<WidgetView> worldCanvasWidgets(const Canvas& canvas) {
  std::vector<WidgetView> out;
  engine::GameObject& root = canvas.gameObject();
  collect(root, engine::ui::canvasFrame(root), 1, out);
  return out;
}

std::vector<const Canvas*> worldCanvasesBackToFront(const engine::World& world,
                                                    const ViewSetup& view) {
  glm::mat4 eye = viewMatrix(view.position, view.rotation);
  std::vector<std::pair<float, const Canvas*>> byDepth;
  for (const Canvas* c : engine::ui::worldCanvases(world)) {
    engine::Vec3 s = c->transform().lossyScale();
    if (s.x == 0 || s.y == 0) continue;
    engine::Vec3 p = c->transform().position();
    // OpenGL eye space looks down -Z: the more negative, the farther.
    float z = (eye * glm::vec4(p.x, p.y, p.z, 1)).z;
    byDepth.emplace_back(z, c);
  }
  // Ascending z puts -10 before -3, the farther one first. The stable sort keeps canvases at equal
  // depth in the order worldCanvases gave them, so they don't swap between frames while that order
  // holds.
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Canvas*> out;
  for (auto& [z, c] : byDepth) out.push_back(c);
  return out;
}

}  // namespace app::render
