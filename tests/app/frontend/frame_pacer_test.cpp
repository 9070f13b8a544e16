#include <gtest/gtest.h>

#include "app/window/frame_pacer.h"

namespace {

TEST(FramePacer, WaitsOutTheRestOfEachFrame) {
  app::window::FramePacer p;
  EXPECT_NEAR(p.waitAfterFrame(10.000, 50), 0.020, 1e-9);
  // The next frame took 5 ms: wait out the rest of its 20 ms slot.
  EXPECT_NEAR(p.waitAfterFrame(10.025, 50), 0.015, 1e-9);
}

TEST(FramePacer, LateFrameStartsOverInsteadOfRushing) {
  app::window::FramePacer p;
  p.waitAfterFrame(0, 60);
  EXPECT_EQ(p.waitAfterFrame(0.5, 60), 0);  // a long stall
  EXPECT_NEAR(p.waitAfterFrame(0.5, 60), 1.0 / 60, 1e-9);
}

TEST(FramePacer, NoTargetMeansNoWait) {
  app::window::FramePacer p;
  EXPECT_EQ(p.waitAfterFrame(1, -1), 0);
  EXPECT_EQ(p.waitAfterFrame(1, 0), 0);
}

}  // namespace
