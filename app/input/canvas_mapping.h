#pragma once
// Window pixels to the interface's canvas space. The interface is laid out for a 1920x1080
// landscape phone; a window of another size shows the same layout scaled by one factor (the
// geometric mean of the width and height ratios), so a wider window gives the canvas more
// reference width rather than stretching the widgets. Canvas space is engine/ui's: origin at
// the bottom-left corner, +y up; window pixels have their origin top left, +y down.
#include "engine/core/math.h"

namespace app::input {

class CanvasMapping {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  // The reference size itself (scale 1) until resized.
  CanvasMapping() = default;
  CanvasMapping(int windowWidth, int windowHeight) { resize(windowWidth, windowHeight); }
  // A zero size (a minimised window) keeps the last one.
  void resize(int windowWidth, int windowHeight);

  // Window pixels per reference unit.
  float scale() const { return scale_; }
  // The canvas size in reference units (1920x1080 for any 16:9 window).
  engine::Vec2 canvasSize() const { return {width_ / scale_, height_ / scale_}; }
  // The window's drawable size in pixels.
  engine::Vec2 windowSize() const { return {width_, height_}; }
  // A window pixel position to canvas coordinates.
  engine::Vec2 toCanvas(float windowX, float windowY) const {
    return {windowX / scale_, (height_ - windowY) / scale_};
  }
  // A canvas point to window pixels.
  engine::Vec2 toWindow(engine::Vec2 canvas) const {
    return {canvas.x * scale_, height_ - canvas.y * scale_};
  }

 private:
  float width_ = kReferenceWidth, height_ = kReferenceHeight;
  float scale_ = 1;
};

}  // namespace app::input
