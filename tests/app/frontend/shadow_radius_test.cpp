// The sun's shadowed box is sized to what the camera frames: a close camera spends the map's
// texels on a few metres (the garage's turntable), a camera high over the shop gets the whole
// floor, and no view asks for less than a room or more than the map covers.
#include <gtest/gtest.h>

#include "app/render/shadow_map.h"

namespace {

TEST(ShadowRadius, FollowsHowFarTheCameraLooksWithinItsBounds) {
  using app::render::ShadowMap;
  struct Case {
    const char* what;
    engine::Vec3 position;
    float pitch;  // degrees down
    float radius;
  };
  const Case cases[] = {
      {"close over a turntable, 4 m to the floor ahead", {0, 2, -3.464f}, 30, ShadowMap::kNearestRadius},
      {"ten metres ahead", {0, 5, -8.66f}, 30, 15},
      {"high over the shop", {0, 20, -20}, 45, ShadowMap::kRadius},
      {"looking at the sky", {0, 2, 0}, -10, ShadowMap::kRadius},
      {"level with the floor", {0, 0, 0}, 30, ShadowMap::kRadius},
  };
  for (const Case& c : cases) {
    app::render::ViewSetup view;
    view.position = c.position;
    view.rotation = engine::Quat::euler({c.pitch, 0, 0});
    EXPECT_NEAR(app::render::shadowRadiusFor(view), c.radius, 0.01f) << c.what;
  }
}

}  // namespace
