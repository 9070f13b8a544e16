// The tabbed menu: one popup at a time with its indicator, the springy scale-in, the quirks
// of hiding, and the button dip with its click.
#include <gtest/gtest.h>

#include "engine/media/audio_system.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_managers.h"
#include "game/garage/tab_button_controller.h"
#include "garage_fixture.h"

namespace {

// Drives a real TabButtonController through its public calls and simulated frames, and reads the
// outcome off the scene objects. The fixture builds three index-matched sets of popup, indicator
// and button, and the position in those vectors is the id the controller's calls take. Popups and
// indicators start inactive, so whatever shown() lists was opened by the controller. Active flags
// are checked straight after a call, while scales and sounds need frames() to advance the
// animation first.
struct Tabs : ::testing::Test {
  engine::ScopedPrefs prefs;
  engine::World world;
  game::TabButtonController* tabs = nullptr;
  std::vector<engine::GameObject*> popups, indicators, buttons;

  Tabs() {
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    tabs = &canvas.addComponent<game::TabButtonController>();
    for (int i = 0; i < 3; ++i) {
      popups.push_back(&world.createObject("Popup" + std::to_string(i), &canvas));
      indicators.push_back(&world.createObject("Penanda" + std::to_string(i), &canvas));
      auto& b = world.createObject("Tab" + std::to_string(i), &canvas);
      buttons.push_back(&b);
      popups.back()->setActive(false);
      indicators.back()->setActive(false);
      tabs->popups.emplace_back(popups.back());
      tabs->imageIndicators.emplace_back(indicators.back());
      tabs->buttons.emplace_back(&b.addComponent<engine::ui::Button>());
    }
  }
  void frames(int n) { world.runFrames(n, garagetest::kFrame); }
  // Indices come back in ascending order, so comparing with a one-element list also proves that no
  // other object is active.
  std::vector<int> shown(const std::vector<engine::GameObject*>& list) const {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  float scale(engine::GameObject* o) const { return o->transform().localScale().x; }
};

TEST_F(Tabs, ShowPopupOpensOneWithItsIndicatorSpringingInOverHalfASecond) {
  tabs->ShowPopup(1);
  EXPECT_EQ(shown(popups), std::vector<int>{1});
  EXPECT_EQ(shown(indicators), std::vector<int>{1});
  EXPECT_EQ(tabs->currentPopup(), 1);
  // The scale is already zero before a frame has run, so the popup cannot flash at full size.
  EXPECT_EQ(scale(popups[1]), 0);
  frames(15);  // 0.3 s: the out-back curve overshoots on the way
  EXPECT_GT(scale(popups[1]), 1);
  // 15 + 11 = 26 frames of 0.02 s make 0.52 s, just past the half second, so the overshoot has
  // settled.
  frames(11);
  EXPECT_FLOAT_EQ(scale(popups[1]), 1);
  tabs->ShowPopup(2);
  EXPECT_EQ(shown(popups), std::vector<int>{2});
  EXPECT_EQ(shown(indicators), std::vector<int>{2});
}

TEST_F(Tabs, ShowingTheOpenPopupAgainDoesNothing) {
  tabs->ShowPopup(2);
  frames(30);
  tabs->ShowPopup(2);
  EXPECT_FLOAT_EQ(scale(popups[2]), 1);  // no second scale-in from nothing
  frames(5);
  EXPECT_FLOAT_EQ(scale(popups[2]), 1);
}

TEST_F(Tabs, InvalidIdsAreIgnored) {
  // Opening popup 0 first gives the bad ids a state they could disturb. With three tabs, 3 is the
  // first id past the end, and -1 is what currentPopup() reports when none is open.
  tabs->ShowPopup(0);
  for (int id : {-1, 3, 100}) {
    tabs->ShowPopup(id);
    tabs->HidePopup(id);
  }
  EXPECT_EQ(shown(popups), std::vector<int>{0});
  EXPECT_EQ(tabs->currentPopup(), 0);
}

TEST_F(Tabs, HidingAnotherPopupLeavesTheOpenOneButDarkensEveryIndicator) {
  tabs->ShowPopup(2);
  tabs->HidePopup(1);
  EXPECT_EQ(shown(popups), std::vector<int>{2});
  EXPECT_EQ(shown(indicators), std::vector<int>{});
  EXPECT_EQ(tabs->currentPopup(), 2);
  tabs->HidePopup(2);
  EXPECT_EQ(shown(popups), std::vector<int>{});
  EXPECT_EQ(tabs->currentPopup(), -1);
}

TEST_F(Tabs, AfterHideAllTheSamePopupCannotBeShownUntilAnotherWas) {
  tabs->ShowPopup(1);
  tabs->HideAllPopups();
  EXPECT_EQ(shown(popups), std::vector<int>{});
  EXPECT_EQ(shown(indicators), std::vector<int>{});
  // Unlike HidePopup on the open popup, which resets the id to -1, hiding all keeps 1 as current.
  // ShowPopup(1) therefore counts as a repeat until ShowPopup(0) changes the id.
  EXPECT_EQ(tabs->currentPopup(), 1);
  tabs->ShowPopup(1);
  EXPECT_EQ(shown(popups), std::vector<int>{});
  tabs->ShowPopup(0);
  tabs->ShowPopup(1);
  EXPECT_EQ(shown(popups), std::vector<int>{1});
}

TEST_F(Tabs, ButtonDipsThenClicksAndComesBack) {
  auto& gm = world.createObject("GameManager").addComponent<game::GameManagers>();
  gm.audioClips.push_back({"click", 0});
  frames(1);
  // Discards sounds from the setup frame, so that played can only hold the click.
  world.system<engine::media::AudioSystem>().take();
  tabs->PlayButtonClickEffect(1);
  // The click sounds once the dip has reached the bottom, a tenth of a second in.
  int frame = 0;
  std::vector<engine::media::PlayedSound> played;
  // Stepping one frame at a time finds the exact frame of the sound; the limit of 20 ends the loop
  // if none comes, and the size check then fails.
  while (played.empty() && frame < 20) {
    frames(1);
    ++frame;
    played = world.system<engine::media::AudioSystem>().take();
  }
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip.name, "click");
  // 0.1 s at 0.02 s a frame is 5 frames; the sixth allows for rounding in the summed time.
  EXPECT_GE(frame, 5);
  EXPECT_LE(frame, 6);
  EXPECT_NEAR(scale(buttons[1]), 0.9f, 1e-4);
  frames(6);
  EXPECT_FLOAT_EQ(scale(buttons[1]), 1);
  EXPECT_FLOAT_EQ(scale(buttons[0]), 1);
}

TEST_F(Tabs, ButtonDipWithoutAGameManagerIsSilent) {
  engine::LogCapture log;
  tabs->PlayButtonClickEffect(0);
  frames(12);
  EXPECT_FLOAT_EQ(scale(buttons[0]), 1);
  EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

}  // namespace
