#include "app/input/canvas_mapping.h"

#include <cmath>

namespace app::input {

void CanvasMapping::resize(int windowWidth, int windowHeight) {
  // A minimised window reports 0x0; keep the last usable size instead of dividing by 0.
  if (windowWidth <= 0 || windowHeight <= 0) return;
  width_ = static_cast<float>(windowWidth);
  height_ = static_cast<float>(windowHeight);
  scale_ = std::sqrt((width_ / kReferenceWidth) * (height_ / kReferenceHeight));
}

}  // namespace app::input
