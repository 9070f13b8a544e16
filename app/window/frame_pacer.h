#pragma once
// Holds the loop to the target frame rate: how long to sleep after a frame. Kept apart from
// SDL so the arithmetic can be checked without a clock.
namespace app::window {

class FramePacer {
 public:
  // Seconds to wait after a frame that started at `frameStart` and ended at `now` (seconds
  // on any steady clock) to meet `targetFrameRate`; 0 for -1 / 0 (as fast as possible) or
  // when the frame already ran late. A late frame resets the schedule, so it never races
  // to catch up.
  double waitAfterFrame(double now, int targetFrameRate);

 private:
  double nextFrameAt_ = -1;
};

}  // namespace app::window
