#pragma once
// Turns SDL events into the game's input: held movement keys and gamepad sticks into axes,
// key presses into engine::Input names, mouse and touch into pointer events on the canvas
// (the interface first, the look area for what the interface leaves). Window-level keys
// (F11, M, Escape) come back to the window as commands.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/input/canvas_mapping.h"
#include "app/input/key_axes.h"
#include "app/input/look_area.h"

union SDL_Event;

namespace engine {
class Input;
}

namespace app::input {

// What the window should do about an event.
enum class Command { None, Quit, ToggleFullscreen, ToggleMute, Escape, FocusLost, FocusGained,
                     Resized };

// One pointer phase in canvas coordinates.
enum class PointerPhase { Down, Move, Up, Cancel };

// Where pointer events go first. On a press it returns true when the interface took the
// pointer (a widget, the joystick), so the look area stays out of it. Every later phase of
// a pointer goes to it too; its return value then does not matter.
using PointerSink = std::function<bool(PointerPhase, int64_t pointer, engine::Vec2 canvas)>;

class InputRouter {
 public:
  InputRouter();
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void setPointerSink(PointerSink sink) { sink_ = std::move(sink); }
  // Typed text (SDL text input, UTF-8) goes here: the focused input field.
  void setTextSink(std::function<void(const std::string& text)> sink) { text_ = std::move(sink); }
  // Key presses by name go here besides engine::Input ("backspace", "return" for fields).
  void setKeySink(std::function<void(const std::string& name)> sink) { key_ = std::move(sink); }
  // Drawable pixels per window point (HiDPI), for mouse positions.
  void setPixelRatio(float ratio) { pixelRatio_ = ratio > 0 ? ratio : 1; }
  float pixelRatio() const { return pixelRatio_; }
  // Window pixels to canvas space; the window resizes it.
  CanvasMapping& mapping() { return mapping_; }
  const CanvasMapping& mapping() const { return mapping_; }

  // Handles one event; key presses are queued on `input`.
  Command handle(const SDL_Event& event, engine::Input& input);
  // A pointer event in window pixels (the SDL handler and the tests both come here).
  void pointer(PointerPhase phase, int64_t id, float windowX, float windowY);
  // Writes this frame's axes.
  void applyAxes(engine::Input& input, float frameSeconds);
  // Forgets held keys and drags (focus went elsewhere and their releases will not come).
  void releaseAll(engine::Input& input);
  // The held movement keys and sticks.
  KeyAxes& keyAxes() { return keys_; }

 private:
  void openController(int index);
  void readSticks();
  CanvasMapping mapping_;
  KeyAxes keys_;
  LookArea look_;
  PointerSink sink_;
  std::function<void(const std::string&)> text_, key_;
  float pixelRatio_ = 1;
  std::map<int64_t, bool> pointerToUi_;  // pointers down: taken by the interface?
  std::map<int, void*> controllers_;      // instance id -> SDL_GameController*
  std::map<std::string, bool> heldNames_;
};

}  // namespace app::input
