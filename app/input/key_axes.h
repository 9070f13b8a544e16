#pragma once
// Movement axes from held keys and gamepad sticks: WASD and the arrow keys give
// "Horizontal" and "Vertical" in -1..1; the gamepad's left stick feeds the same axes and its
// right stick "Look X". Whichever source is pushed further wins, so a resting stick never
// cancels a held key.
#include <string>

namespace engine {
class Input;
}

namespace app::input {

// Which way a key pushes the movement axes.
enum class AxisKey { None, Left, Right, Up, Down };

// The movement role of a key name ("a", "left", ...).
AxisKey axisKeyFor(const std::string& keyName);

class KeyAxes {
 public:
  // A key went down or up (repeats are harmless).
  void setKey(AxisKey key, bool down);
  // Latest gamepad sticks, -1..1, up positive on the vertical axis; dead zone applied.
  void setStick(float leftX, float leftY, float rightX);
  // Forgets every held key (the window lost focus and will never see the key-up).
  void releaseAll();
  // Keyboard-only axis values.
  float keyHorizontal() const;  // -1 left .. 1 right
  float keyVertical() const;    // -1 back .. 1 forward
  // Writes "Horizontal" and "Vertical" (keeping a stronger value another source holds on
  // them, such as a scenario script), and "Look X" from the stronger of `pointerLook`
  // (the fallback look drag) and the right stick. A "Look X" value someone else wrote since
  // the last call (the interface's own touch-look area) is kept when it is stronger.
  void apply(engine::Input& input, float pointerLook);

 private:
  // One movement axis as last written here, and a value another source holds on it.
  struct Held {
    float lastWritten = 0;
    float external = 0;
    // Writes the stronger of `own` and the other source's value; returns what was written.
    float blend(engine::Input& input, const char* name, float own);
  };
  Held horizontal_, vertical_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  float stickX_ = 0, stickY_ = 0, lookX_ = 0;
  float lastLook_ = 0;  // the "Look X" this class wrote last
};

// A stick reading (SDL's -32768..32767) to -1..1 with a dead zone around the centre.
float stickValue(int raw, float deadZone = 0.2f);

}  // namespace app::input
