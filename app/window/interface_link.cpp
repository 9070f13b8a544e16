/*
 * Routes the router's input into the world's PointerInput in two steps: a press is hit-tested at
 * once, and its effect is posted to the world to run later. The posted actions hold the world by
 * reference, so it must outlive the router's sinks. updateInterface then keeps the canvas size and
 * SDL's text input in step with the interface.
 */
#include "app/window/interface_link.h"

#include <SDL2/SDL.h>

#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_input.h"

namespace app::window {

void linkInterface(input::InputRouter& router, engine::World& world) {
  router.setPointerSink([&world](input::PointerPhase phase, int64_t id, engine::Vec2 p) {
    int pointer = static_cast<int>(id);
    bool taken = false;
    // The router needs its answer now, before the posted event has run, so a press is tested here;
    // the other phases report false.
    if (phase == input::PointerPhase::Down)
      taken = world.system<engine::ui::PointerInput>().hitTest(p) != nullptr;
    // Phase, pointer and position are copied, since the action runs after this sink has returned.
    world.post([&world, phase, pointer, p] {
      auto& ui = world.system<engine::ui::PointerInput>();
      switch (phase) {
        case input::PointerPhase::Down: ui.pointerDown(pointer, p); break;
        case input::PointerPhase::Move: ui.pointerMove(pointer, p); break;
        case input::PointerPhase::Up: ui.pointerUp(pointer, p); break;
        case input::PointerPhase::Cancel: ui.pointerCancel(pointer); break;
      }
    });
    return taken;
  });
  router.setTextSink([&world](const std::string& text) {
    world.post([&world, text] {
      if (auto* f = world.system<engine::ui::PointerInput>().focusedField()) f->insertText(text);
    });
  });
  router.setKeySink([&world](const std::string& key) {
    if (key != "backspace" && key != "return" && key != "keypad enter") return;
    world.post([&world, key] {
      // The focused field is looked up when the action runs, not when the key arrives, as focus
      // may have moved or gone in between.
      auto* f = world.system<engine::ui::PointerInput>().focusedField();
      if (!f) return;
      if (key == "backspace")
        f->backspace();
      else
        f->submit();
    });
  });
}

void updateInterface(const input::InputRouter& router, engine::World& world) {
  auto& ui = world.system<engine::ui::PointerInput>();
  ui.setCanvasSize(router.mapping().canvasSize());
  bool typing = ui.focusedField() != nullptr;
  if (typing != static_cast<bool>(SDL_IsTextInputActive())) {
    if (typing)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

}  // namespace app::window
