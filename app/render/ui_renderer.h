#pragma once
// Draws the engine/ui widgets of the world over the 3D view: images as coloured rects
// (discs for the on-screen stick), labels with the interface font, input fields with their
// text and caret, bare sliders and sticks with a default look. Group opacity fades
// everything below a CanvasGroup; a widget scaled to nothing is not drawn.
#include "app/input/canvas_mapping.h"

namespace engine {
class World;
}

namespace app::render {

class UiBatch;
class Font;

class UiRenderer {
 public:
  // Adds every widget to the batch (between its begin and end). `seconds` drives the
  // caret's blink.
  void draw(const engine::World& world, UiBatch& batch, const Font& font,
            const input::CanvasMapping& mapping, double seconds) const;
};

}  // namespace app::render
