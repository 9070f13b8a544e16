// Where a world point shows in a camera's view: the centre straight ahead, the edges at the
// field of view, and points behind or beside the camera still on the side they lie.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/ui/view_point.h"

namespace {

using engine::Vec3;
using engine::ui::worldToViewport;

struct Eye {
  engine::World world;
  engine::Camera* camera = nullptr;
  // At the origin looking along +Z (or turned by `yaw`), a 90-degree vertical view.
  explicit Eye(float yaw = 0) {
    auto& o = world.createObject("Kamera");
    o.transform().setEulerAngles({0, yaw, 0});
    camera = &o.addComponent<engine::Camera>();
    camera->fieldOfView = 90;
  }
};

TEST(ViewPoint, AheadIsTheCentreAndTheFieldOfViewReachesTheEdges) {
  Eye eye;
  const struct {
    Vec3 at;
    float x, y;
    bool inView;
  } cases[] = {
      {{0, 0, 5}, 0.5f, 0.5f, true},
      {{0, 5, 5}, 0.5f, 1, true},     // 45 degrees up: the top edge
      {{0, -5, 5}, 0.5f, 0, true},
      {{10, 0, 5}, 1, 0.5f, true},    // twice as wide as high
      {{-10, 0, 5}, 0, 0.5f, true},
      {{11, 0, 5}, 1.05f, 0.5f, false},
      {{0, 6, 5}, 0.5f, 1.1f, false},
  };
  for (const auto& c : cases) {
    const engine::ui::ViewPoint p = worldToViewport(*eye.camera, c.at, 2);
    EXPECT_NEAR(p.viewport.x, c.x, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_NEAR(p.viewport.y, c.y, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_EQ(p.inView(), c.inView) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_FLOAT_EQ(p.depth, c.at.z);
  }
}

TEST(ViewPoint, BehindOrBesideTheCameraIsOutOfViewOnTheSideItLies) {
  Eye eye;
  const engine::ui::ViewPoint behindRight = worldToViewport(*eye.camera, {3, 0, -5}, 1);
  EXPECT_FALSE(behindRight.inView());
  EXPECT_LT(behindRight.depth, 0);
  EXPECT_GT(behindRight.viewport.x, 0.5f);
  EXPECT_FLOAT_EQ(behindRight.local.z, -5);
  // Straight behind, mirrored onto the centre: out of view all the same.
  EXPECT_FALSE(worldToViewport(*eye.camera, {0, 0, -5}, 1).inView());
  // In the camera's own plane: far off to its side, never a division by nothing.
  const engine::ui::ViewPoint beside = worldToViewport(*eye.camera, {-2, 0, 0}, 1);
  EXPECT_TRUE(std::isfinite(beside.viewport.x));
  EXPECT_LT(beside.viewport.x, 0);
  EXPECT_FALSE(beside.inView());
}

TEST(ViewPoint, FollowsTheCameraTurnAndSurvivesNonsenseSettings) {
  Eye turned(90);  // looking along +X, right is -Z
  const engine::ui::ViewPoint p = worldToViewport(*turned.camera, {5, 0, -2}, 1);
  EXPECT_TRUE(p.inView());
  EXPECT_GT(p.viewport.x, 0.5f);
  EXPECT_NEAR(p.depth, 5, 1e-4f);
  // A field of view or an aspect the view cannot have is drawn as 60 degrees and square.
  turned.camera->fieldOfView = 0;
  const engine::ui::ViewPoint q = worldToViewport(*turned.camera, {5, 0, 0}, -1);
  EXPECT_NEAR(q.viewport.x, 0.5f, 1e-4f);
  const engine::ui::ViewPoint edge = worldToViewport(*turned.camera, {5, 5 * std::tan(30 * engine::kDeg2Rad), 0}, 0);
  EXPECT_NEAR(edge.viewport.y, 1, 1e-4f);
}

}  // namespace
