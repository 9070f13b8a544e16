// The shadow map is redrawn only when what casts or the sun's box changed, at most every
// other frame while things keep moving, and always ends up showing where they stopped.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/shadow_map.h"
#include "app/window/gl_window.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

using app::render::DrawItem;
using app::render::MeshKind;

class ShadowMapUpdates : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    window_ = std::make_unique<app::window::GlWindow>();
    ASSERT_TRUE(window_->open("shadow", 64, 64, false, true));
    map_ = std::make_unique<app::render::ShadowMap>();
    ASSERT_TRUE(map_->ready());
    view_.position = {0, 10, -10};
    view_.rotation = engine::Quat::euler({45, 0, 0});
    DrawItem box;
    box.model = glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 0));
    items_.push_back(box);
    DrawItem smoke;  // translucent: casts nothing, may change freely
    smoke.mesh = MeshKind::Particle;
    smoke.color.a = 0.5f;
    items_.push_back(smoke);
  }
  void TearDown() override {
    map_.reset();
    // The context and window go before the video subsystem: closing the display under a
    // live context leaves the software driver waiting for its own threads for ever.
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool frame() { return map_->update(app::render::sunViewFor(view_, 20), items_); }

  std::unique_ptr<app::window::GlWindow> window_;
  std::unique_ptr<app::render::ShadowMap> map_;
  app::render::ViewSetup view_;
  std::vector<DrawItem> items_;
};

TEST_F(ShadowMapUpdates, StillSceneIsDrawnOnceAndSmokeDoesNotCount) {
  EXPECT_TRUE(frame());
  items_[1].model = glm::translate(glm::mat4(1), glm::vec3(0, 3, 0));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame()) << i;
}

TEST_F(ShadowMapUpdates, MovingCasterRedrawsEveryOtherFrameAndTheLastPlaceIsDrawn) {
  EXPECT_TRUE(frame());
  std::vector<bool> drawn;
  for (int i = 1; i <= 4; ++i) {
    items_[0].model = glm::translate(glm::mat4(1), glm::vec3(0.1f * i, 0.5f, 0));
    drawn.push_back(frame());
  }
  EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, true}));
  // Stopped on a skipped frame: the next frame still draws where it stopped, then rests.
  items_[0].model = glm::translate(glm::mat4(1), glm::vec3(1, 0.5f, 0));
  EXPECT_FALSE(frame());
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
}

TEST_F(ShadowMapUpdates, TheCameraMovingTheSunBoxRedrawsAndTheSceneSamplesTheDrawnBox) {
  EXPECT_TRUE(frame());
  glm::mat4 first = map_->drawnView().worldToMap;
  view_.position = {5, 10, -10};  // the box follows the camera by 5 m
  EXPECT_FALSE(frame());          // too soon after the last draw
  EXPECT_EQ(map_->drawnView().worldToMap, first);
  EXPECT_TRUE(frame());
  EXPECT_NE(map_->drawnView().worldToMap, first);
}

}  // namespace
