// The quit question answers presses on its "Ya" and "Tidak" buttons, at every window
// shape, and shows them in the window.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/frontend.h"
#include "app/window/overlay.h"
#include "engine/core/world.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

using app::window::Overlay;
using app::window::QuitAnswer;

engine::Vec2 centre(const app::render::PixelRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

struct WindowShape {
  const char* name;
  int width, height;
};

class QuitQuestion : public ::testing::TestWithParam<WindowShape> {};

// Layout and hit testing use the same mapping, so a press at the centre of a laid-out button has
// to find that button at every window shape.
TEST_P(QuitQuestion, ButtonsSitSideBySideInsideTheWindowAndAnswerPresses) {
  app::input::CanvasMapping mapping(GetParam().width, GetParam().height);
  Overlay overlay;
  Overlay::QuitLayout l = Overlay::quitLayout(mapping);
  for (const app::render::PixelRect* r : {&l.panel, &l.leave, &l.stay}) {
    EXPECT_GE(r->x, 0);
    EXPECT_GE(r->y, 0);
    EXPECT_LE(r->x + r->w, static_cast<float>(GetParam().width));
    EXPECT_LE(r->y + r->h, static_cast<float>(GetParam().height));
  }
  EXPECT_LT(l.leave.x + l.leave.w, l.stay.x);  // "Ya" left of "Tidak", apart
  // A thumb is about 9 mm: at least 90 reference pixels each way.
  EXPECT_GE(l.leave.h, 90 * mapping.scale());

  // The buttons have a place even while the question is hidden, so answerAt must check the asking
  // state before it compares positions.
  EXPECT_EQ(overlay.answerAt(centre(l.leave), mapping), QuitAnswer::None);  // not asked yet
  overlay.setAskingToQuit(true);
  EXPECT_EQ(overlay.answerAt(centre(l.leave), mapping), QuitAnswer::Leave);
  EXPECT_EQ(overlay.answerAt(centre(l.stay), mapping), QuitAnswer::Stay);
  // Four pixels inside the panel's corner is on the panel but on neither button, and a press there
  // does not count as an answer.
  EXPECT_EQ(overlay.answerAt({l.panel.x + 4, l.panel.y + 4}, mapping), QuitAnswer::None);
  EXPECT_EQ(overlay.answerAt({2, 2}, mapping), QuitAnswer::None);
}

// The name of each shape becomes part of a test name, which may hold letters, digits and
// underscores alone. That is why the ratios are spelled out in words.
INSTANTIATE_TEST_SUITE_P(Shapes, QuitQuestion,
                         ::testing::Values(WindowShape{"HD", 1280, 720}, WindowShape{"Phone20by9", 2400, 1080},
                                           WindowShape{"FourByThree", 1024, 768},
                                           WindowShape{"Small", 320, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitQuestionWindow, EscapeShowsTheQuestionWithBothButtons) {
  if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
  engine::World world;
  std::string path = std::string(RODADUA_BINARY_DIR) + "/quit_question.png";
  // An image left by an earlier run would otherwise load below and hide a failure to write a new
  // one.
  std::remove(path.c_str());
  app::WindowOptions opt;
  opt.width = 640;
  opt.height = 360;
  opt.frameTime = 1.0 / 60;
  opt.frames = 3;
  opt.screenshotPath = path;
  int frame = 0;
  ASSERT_EQ(app::runWindow(world, opt, [&] {
              // Escape is queued in the first callback, when the window exists, and the remaining
              // frames give it time to be handled and the question time to be drawn.
              if (frame++ == 0) {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_ESCAPE;
                // The window belongs to runWindow, so the test finds its id through the GL context
                // that is current during the callback.
                e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                SDL_PushEvent(&e);
              }
              return true;
            }),
            0);
  int w = 0, h = 0, n = 0;
  // The final 3 asks for RGB whatever the file holds, which is why the pixel lookup below steps by
  // 3 and not by n.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // The layout is worked out from the size of the saved image, so the sampled points fit it even
  // if the window did not come out at 640x360.
  Overlay::QuitLayout l = Overlay::quitLayout(app::input::CanvasMapping(w, h));
  auto at = [&](engine::Vec2 p) {
    // Off the label's letters: a quarter in from the button's left edge.
    const unsigned char* c = px + (static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 3;
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  // For a button 100 wide and 50 high this samples 10 right of and 10 below its top left corner,
  // on the plain face.
  auto ya = at({l.leave.x + l.leave.w * 0.1f, l.leave.y + l.leave.h * 0.2f});
  auto tidak = at({l.stay.x + l.stay.w * 0.1f, l.stay.y + l.stay.h * 0.2f});
  // "Ya" must be clearly redder than green and "Tidak" clearly greener than red. Comparing
  // channels, not exact colours, leaves room for shading and blending.
  EXPECT_GT(ya[0], ya[1] + 60) << ya[0] << "," << ya[1] << "," << ya[2];
  EXPECT_GT(tidak[1], tidak[0] + 40) << tidak[0] << "," << tidak[1] << "," << tidak[2];
  stbi_image_free(px);
}

}  // namespace
