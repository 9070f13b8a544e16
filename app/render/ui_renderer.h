#pragma once
// Draws the engine/ui widgets of the world: images as the icon they name, tinted by their
// colour, or as coloured rects without one (discs for the on-screen stick), labels with the
// interface font, input fields with their text and caret, bare sliders and sticks with a
// default look. Group opacity fades everything below a
// CanvasGroup; a widget scaled to nothing is not drawn. World canvases are drawn first, in
// the 3D view against its depth (the scene must have been drawn just before), then the
// screen canvases over everything.
#include "app/input/canvas_mapping.h"
#include "app/render/draw_list.h"

namespace engine {
class World;
}

namespace app::render {

class UiBatch;
class Font;

class UiRenderer {
 public:
  // Draws the world canvases at once and adds every screen widget to the batch; call it
  // right after the batch's begin (what is already in the batch would go out with the
  // first world canvas). `view` is the camera the scene was just drawn from; `seconds`
  // drives the caret's blink.
  void draw(const engine::World& world, const ViewSetup& view, UiBatch& batch, const Font& font,
            const input::CanvasMapping& mapping, double seconds) const;
};

}  // namespace app::render
