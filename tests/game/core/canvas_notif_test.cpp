// The notification panels: pop-in (hidden a frame, then grown to scale 5 with an
// overshoot), shrink away, close, and a bad index that changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/orvek_canvas_notif.h"

namespace {

using engine::Vec3;
using engine::World;
using game::Orvek_CanvasNotif;

// These tests run the notification panels frame by frame and check their active state and scale
// while tweens start, overlap and end. A panel can be popped in, shrunk or closed, and a newer
// request has to replace a tween still running on it. The fixture lists six panels, so valid
// indexes are 0 to 5. Most checks come right after a call or after a second of frames, which
// separates immediate effects from the settled result.
constexpr double kFrame = 1.0 / 50;

struct Canvas {
  World world;
  Orvek_CanvasNotif* notif = nullptr;
  std::vector<engine::GameObject*> panels;

  Canvas() {
    auto& canvas = world.createObject("NotifCanvas");
    for (int i = 0; i < 6; ++i) {
      auto& p = world.createObject("Panel" + std::to_string(i), &canvas);
      p.setActive(false);
      // Scale 1 is neither the closed 0 nor the shown 5, so a panel that was never touched can be
      // recognised by it.
      p.transform().setLocalScale(Vec3::one());
      panels.push_back(&p);
    }
    notif = &canvas.addComponent<Orvek_CanvasNotif>();
    // The panels are listed before the first tick, so the component starts with the complete list.
    for (auto* p : panels) notif->ObjNotif.emplace_back(p);
    world.tick(kFrame);
  }
  float scale(int i) const { return panels[static_cast<size_t>(i)]->transform().localScale().x; }
  bool active(int i) const { return panels[static_cast<size_t>(i)]->activeSelf(); }
  // Largest scale of panel i seen over `seconds`.
  float peakOver(int i, double seconds) {
    float peak = scale(i);
    // Adding 0.02 repeatedly is not exact. The small margin keeps rounding from adding a frame:
    // 0.6 seconds gives 30 ticks, not 31.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
      world.tick(kFrame);
      peak = std::max(peak, scale(i));
    }
    return peak;
  }
};

TEST(CanvasNotif, ClaimsTheInstanceAtCreation) {
  Canvas c;
  EXPECT_EQ(Orvek_CanvasNotif::instance.get(), c.notif);
}

TEST(CanvasNotif, PopInHidesForOneFrameThenGrowsToFiveWithOvershoot) {
  Canvas c;
  c.notif->NotifCustom(1);
  EXPECT_FALSE(c.active(1));
  EXPECT_EQ(c.scale(1), 0);
  c.world.tick(kFrame);
  EXPECT_TRUE(c.active(1));
  EXPECT_LT(c.scale(1), 5);
  // The peak must pass the final scale by at least one percent, while the next check requires the
  // panel to settle on exactly 5 within the same 0.6 seconds.
  EXPECT_GT(c.peakOver(1, 0.6), 5.05f);
  EXPECT_EQ(c.panels[1]->transform().localScale(), (Vec3{5, 5, 5}));
}

TEST(CanvasNotif, PopInOfAShownOrShrunkPanelStartsAgainFromNothing) {
  // The first pass restarts a panel at full scale, the second one that is 0.1 seconds into its
  // shrink.
  for (bool shrinkFirst : {false, true}) {
    Canvas c;
    c.notif->PopupCostum(2, true);
    c.world.runSeconds(1.0, kFrame);
    if (shrinkFirst) {
      c.notif->PopupCostum(2, false);
      c.world.runFrames(5, kFrame);  // mid-shrink
    }
    c.notif->NotifCustom(2);
    EXPECT_FALSE(c.active(2));
    EXPECT_EQ(c.scale(2), 0);
    c.world.tick(kFrame);
    EXPECT_TRUE(c.active(2));
    EXPECT_LT(c.scale(2), 2) << "grows from zero, not from where the older tween stood";
    c.world.runSeconds(1.0, kFrame);
    EXPECT_EQ(c.scale(2), 5);
  }
}

TEST(CanvasNotif, ShrinkLeavesTheActiveStateAndEndsAtZero) {
  Canvas c;
  // Never shown: tweens from its designer scale and stays inactive.
  c.notif->PopupCostum(3, false);
  c.world.runSeconds(1.0, kFrame);
  EXPECT_FALSE(c.active(3));
  EXPECT_EQ(c.scale(3), 0);

  // Shown, then shrunk once per physics step while the player stands at the counter.
  c.notif->NotifCustom(4);
  c.world.runSeconds(1.0, kFrame);
  for (int i = 0; i < 10; ++i) {
    // Each call requests the shrink again while the last may still be running; the repeats must
    // not keep the panel from reaching 0.
    c.notif->PopupCostum(4, false);
    c.world.tick(kFrame);
  }
  c.world.runSeconds(1.0, kFrame);
  // Shrinking does not deactivate: the panel is still active at scale 0, unlike one that was
  // closed.
  EXPECT_TRUE(c.active(4));
  EXPECT_EQ(c.scale(4), 0);
}

TEST(CanvasNotif, CloseHidesAtOnceAndAHiddenPanelStaysHidden) {
  Canvas c;
  c.notif->NotifCustom(0);
  c.world.runFrames(5, kFrame);  // mid-grow
  c.notif->NotifCustomTutup(0);
  // Checked without a tick in between, since closing takes effect within the call.
  EXPECT_FALSE(c.active(0));
  EXPECT_EQ(c.scale(0), 0);
  c.world.runSeconds(1.0, kFrame);
  EXPECT_FALSE(c.active(0));
  EXPECT_EQ(c.scale(0), 0) << "the interrupted grow no longer writes";

  c.notif->NotifCustomTutup(5);
  EXPECT_FALSE(c.active(5));
}

TEST(CanvasNotif, AnIndexOutsideTheListIsLoggedAndChangesNoPanel) {
  Canvas c;
  engine::LogCapture log;
  // 6 is the first index past the end and -1 lies just below the start. Both calls return normally
  // and the failure shows up only in the log.
  c.notif->NotifCustom(6);
  c.notif->NotifCustomTutup(-1);
  c.world.runSeconds(1.0, kFrame);
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Orvek_CanvasNotif routine: index 6 is outside a list of 6",
                                      "Orvek_CanvasNotif routine: index -1 is outside a list of 6"}));
  // The shrink fails inside its caller, which stops there.
  bool after = false;
  // The guard stops the failure from leaving the test and logs it under the component and the name
  // given here, while the rest of the lambda is skipped.
  c.world.guard(*c.notif, "Shrink", [&] {
    c.notif->PopupCostum(9, false);
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_TRUE(log.contains("Orvek_CanvasNotif.Shrink: index 9 is outside a list of 6"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(c.active(i)) << i;
    // Still the fixture's scale of 1, so no bad index was redirected to a real panel.
    EXPECT_EQ(c.scale(i), 1) << i;
  }
}

}  // namespace
