// Window-level events in a real window under Xvfb: events are pushed into SDL's queue from
// the per-frame callback, as the window system would deliver them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/input/canvas_mapping.h"
#include "app/window/overlay.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

// Records the pause notices it receives.
class AppNotices : public engine::Behaviour<AppNotices> {
 public:
  std::vector<std::string>* seen = nullptr;
  void onApplicationPause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
};

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
}

// A mouse press and release at a window pixel.
void pushClick(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
}

// The centre of one of the quit question's buttons in the tests' 320x180 window.
template <class Pick>
void clickQuitButton(Pick pick) {
  const auto layout = app::window::Overlay::quitLayout(app::input::CanvasMapping(320, 180));
  const auto& r = pick(layout);
  pushClick(r.x + r.w / 2, r.y + r.h / 2);
}

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
    world_.createObject("Notices").addComponent<AppNotices>().seen = &seen_;
  }
  // Runs the window; `script(frame)` runs before each tick. Gives up after 30 frames.
  int run(const std::function<void(int)>& script) {
    app::WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.frameTime = 1.0 / 60;
    frames_ = 0;
    return app::runWindow(world_, opt, [&] {
      script(frames_);
      return ++frames_ < 30;
    });
  }
  engine::World world_;
  std::vector<std::string> seen_;
  int frames_ = 0;
};

TEST_F(WindowEvents, EscapeTwiceQuits) {
  EXPECT_EQ(run([](int f) {
              if (f == 2 || f == 4) pushKey(SDLK_ESCAPE);
            }),
            0);
  EXPECT_EQ(frames_, 5);
}

TEST_F(WindowEvents, AnotherKeyAfterEscapeTakesTheQuestionBack) {
  run([](int f) {
    if (f == 2 || f == 6) pushKey(SDLK_ESCAPE);
    if (f == 4) pushKey(SDLK_SPACE);
  });
  EXPECT_EQ(frames_, 30);  // ran to the end: the second Escape only asked again
}

TEST_F(WindowEvents, TheQuitQuestionsYesButtonLeaves) {
  EXPECT_EQ(run([](int f) {
              if (f == 2) pushKey(SDLK_ESCAPE);
              if (f == 4) clickQuitButton([](const auto& l) -> const auto& { return l.leave; });
            }),
            0);
  EXPECT_EQ(frames_, 5);
}

TEST_F(WindowEvents, TheQuitQuestionsNoButtonClosesIt) {
  run([](int f) {
    if (f == 2 || f == 8) pushKey(SDLK_ESCAPE);
    if (f == 4) clickQuitButton([](const auto& l) -> const auto& { return l.stay; });
  });
  EXPECT_EQ(frames_, 30);  // "Tidak" closed the question: the later Escape only asked again
}

TEST_F(WindowEvents, LosingAndRegainingFocusPausesAndResumes) {
  run([](int f) {
    if (f == 3) {
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
  });
  EXPECT_EQ(seen_, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowEvents, KeysReachTheGameAndMMutes) {
  engine::LogCapture log;
  bool sawSpace = false;
  run([&](int f) {
    if (f == 2) pushKey(SDLK_SPACE);
    // Pushed after frame 2's events were read: frame 3 reads it and its tick sees it down.
    if (f == 4) sawSpace = world_.input().keyDown("space") && world_.time().frameCount == 4;
    if (f == 4) pushKey(SDLK_m);
    if (f == 6) pushKey(SDLK_m);
  });
  EXPECT_TRUE(sawSpace);
  EXPECT_EQ(log.count("Suara dimatikan"), 1u);
  EXPECT_EQ(log.count("Suara dinyalakan"), 1u);
}

}  // namespace
