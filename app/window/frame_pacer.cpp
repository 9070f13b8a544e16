#include "app/window/frame_pacer.h"

namespace app::window {

double FramePacer::waitAfterFrame(double now, int targetFrameRate) {
  if (targetFrameRate <= 0) {
    nextFrameAt_ = -1;
    return 0;
  }
  double period = 1.0 / targetFrameRate;
  if (nextFrameAt_ < 0) nextFrameAt_ = now;
  nextFrameAt_ += period;
  double wait = nextFrameAt_ - now;
  if (wait <= 0) {
    // Behind by more than a frame: start over from now rather than rushing frames out.
    if (wait < -period) nextFrameAt_ = now;
    return 0;
  }
  return wait;
}

}  // namespace app::window
