#pragma once
// Connects the window's input to engine/ui: pointer events, typed text and the canvas
// size. Pointer events are handed to the world to run at the start of its next frame, so a
// button that loads a scene does it inside the frame (where the load waits for the frame's
// end) and never while the pointer code is still running.
#include "app/input/input_router.h"

namespace engine {
class World;
}

namespace app::window {

// Wires the router's pointer, text and key sinks to the world's PointerInput.
void linkInterface(input::InputRouter& router, engine::World& world);
// Once per frame before the tick: the canvas size, and SDL text input on while a field is
// focused.
void updateInterface(const input::InputRouter& router, engine::World& world);

}  // namespace app::window
