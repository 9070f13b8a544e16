#pragma once
// World canvases: a UI tree laid out at its own reference resolution and shown in the 3D
// view as a rectangle of the canvas's worldSize metres centred on its object. Labels over
// bikes turn square to the camera; signs on boards turn with their object.
#include <vector>

#include <glm/glm.hpp>

#include "app/render/draw_list.h"
#include "engine/ui/pointer_input.h"

namespace engine::ui {
class Canvas;
}

namespace app::render {

// The map from the canvas's pixels (origin top left, +y down, reference resolution wide)
// to world space as OpenGL sees it. An empty canvas, or one scaled to nothing, maps every
// point to its centre (a zero-sized rectangle draws nothing).
glm::mat4 worldCanvasMatrix(const engine::ui::Canvas& canvas, const ViewSetup& view);

// The canvas's widgets in drawing order, with rects in the canvas's own space (origin
// bottom left, +y up), the same way the screen canvases are gathered.
std::vector<engine::ui::WidgetView> worldCanvasWidgets(const engine::ui::Canvas& canvas);

// The world canvases to draw, farthest from the camera first so that nearer ones blend
// over them.
std::vector<const engine::ui::Canvas*> worldCanvasesBackToFront(const engine::World& world,
                                                                const ViewSetup& view);

}  // namespace app::render
