#pragma once
// The touch-look area: a drag that starts on the right half of the canvas (where no widget
// took it) turns the view. "Look X" is the drag's horizontal speed: kFullSpeed reference
// units per second gives 1, faster drags stay at 1; a finger held still gives 0.
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace app::input {

class LookArea {
 public:
  static constexpr float kFullSpeed = 900;

  // True when a pointer going down at this canvas point starts a look drag.
  static bool contains(engine::Vec2 canvasPoint, engine::Vec2 canvasSize) {
    return canvasPoint.x >= canvasSize.x * 0.5f;
  }
  // A pointer went down in the area; a second finger is ignored while one drags.
  void begin(int64_t pointer, engine::Vec2 canvasPoint);
  // The dragging pointer moved; other pointers are ignored.
  void move(int64_t pointer, engine::Vec2 canvasPoint);
  // The pointer came up; the area is free for the next press.
  void end(int64_t pointer);
  // True while this pointer drags the look.
  bool dragging(int64_t pointer) const { return pointer_ && *pointer_ == pointer; }
  // The axis value for a frame of `frameSeconds`; the movement gathered since the last call
  // is used up.
  float takeLookX(float frameSeconds);

 private:
  std::optional<int64_t> pointer_;
  engine::Vec2 last_;
  float gatheredX_ = 0;
};

}  // namespace app::input
