#include "app/input/key_axes.h"

#include <cmath>

#include "engine/core/input.h"

namespace app::input {
namespace {

float stronger(float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; }

}  // namespace

AxisKey axisKeyFor(const std::string& k) {
  if (k == "a" || k == "left") return AxisKey::Left;
  if (k == "d" || k == "right") return AxisKey::Right;
  if (k == "w" || k == "up") return AxisKey::Up;
  if (k == "s" || k == "down") return AxisKey::Down;
  return AxisKey::None;
}

void KeyAxes::setKey(AxisKey key, bool down) {
  switch (key) {
    case AxisKey::Left: left_ = down; break;
    case AxisKey::Right: right_ = down; break;
    case AxisKey::Up: up_ = down; break;
    case AxisKey::Down: down_ = down; break;
    case AxisKey::None: break;
  }
}

void KeyAxes::setStick(float leftX, float leftY, float rightX) {
  stickX_ = leftX;
  stickY_ = leftY;
  lookX_ = rightX;
}

void KeyAxes::releaseAll() { left_ = right_ = up_ = down_ = false; }

float KeyAxes::keyHorizontal() const { return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f); }
float KeyAxes::keyVertical() const { return (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f); }

float KeyAxes::Held::blend(engine::Input& input, const char* name, float own) {
  float current = input.axis(name);
  // A value that differs from what was written here last came from elsewhere (a scenario
  // script, the autoplay player); it stays held until that source changes it again.
  if (current != lastWritten) external = current;
  input.setAxis(name, stronger(own, external));
  lastWritten = input.axis(name);
  return lastWritten;
}

void KeyAxes::apply(engine::Input& input, float pointerLook) {
  horizontal_.blend(input, "Horizontal", stronger(keyHorizontal(), stickX_));
  vertical_.blend(input, "Vertical", stronger(keyVertical(), stickY_));
  float look = stronger(pointerLook, lookX_);
  float current = input.axis("Look X");
  if (current != lastLook_) look = stronger(look, current);
  input.setAxis("Look X", look);
  lastLook_ = input.axis("Look X");
}

float stickValue(int raw, float deadZone) {
  float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  float m = std::abs(v);
  if (m <= deadZone) return 0;
  // Rescale past the dead zone so the stick still reaches full travel smoothly.
  float out = (m - deadZone) / (1 - deadZone);
  if (out > 1) out = 1;
  return v < 0 ? -out : out;
}

}  // namespace app::input
