#include "app/input/look_area.h"

namespace app::input {

void LookArea::begin(int64_t pointer, engine::Vec2 p) {
  if (pointer_) return;
  pointer_ = pointer;
  last_ = p;
}

void LookArea::move(int64_t pointer, engine::Vec2 p) {
  if (!dragging(pointer)) return;
  gatheredX_ += p.x - last_.x;
  last_ = p;
}

void LookArea::end(int64_t pointer) {
  if (dragging(pointer)) pointer_.reset();
}

float LookArea::takeLookX(float frameSeconds) {
  float moved = gatheredX_;
  gatheredX_ = 0;
  // A zero-length frame (time stopped) still turns by the drag, as if a 60 Hz frame.
  if (frameSeconds <= 1e-4f) frameSeconds = 1.0f / 60;
  return engine::clamp(moved / frameSeconds / kFullSpeed, -1.0f, 1.0f);
}

}  // namespace app::input
