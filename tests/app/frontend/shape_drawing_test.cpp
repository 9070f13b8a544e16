// Meshes, matrices and the gathered draw list, checked without a window.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/render/draw_list.h"
#include "app/render/shape_mesh.h"
#include "app/render/view_math.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"

namespace {

using app::render::Mesh;
using engine::Shape;

glm::vec3 pos(const app::render::MeshVertex& v) { return {v.px, v.py, v.pz}; }

// Culling keeps only faces wound one way; a face wound the other way is invisible.
TEST(ShapeMesh, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {{"box", app::render::buildBox()},
               {"cylinder", app::render::buildCylinder(16)},
               {"sphere", app::render::buildSphere(16, 8)},
               {"plane", app::render::buildPlane()}};
  for (const auto& c : cases) {
    // The loop below reads indices in threes, so a leftover one or two would take it past the end.
    ASSERT_EQ(c.mesh.indices.size() % 3, 0u) << c.name;
    int degenerate = 0;
    for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const auto& a = c.mesh.vertices[c.mesh.indices[i]];
      glm::vec3 pa = pos(a), pb = pos(c.mesh.vertices[c.mesh.indices[i + 1]]),
                pc = pos(c.mesh.vertices[c.mesh.indices[i + 2]]);
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise. It must agree with the first corner's stored normal, which stands for
      // the outside here, so a wrong normal fails the test as well as a wrong winding.
      glm::vec3 n = glm::cross(pb - pa, pc - pa);
      if (glm::length(n) < 1e-7f) {
        ++degenerate;  // the sphere's pole rows
        continue;
      }
      EXPECT_GT(glm::dot(n, glm::vec3(a.nx, a.ny, a.nz)), 0) << c.name << " triangle " << i / 3;
    }
    // Skipped triangles are capped at a quarter, so a collapsed mesh cannot pass by having nothing
    // left to check. Of 100 triangles 25 may be degenerate, but not 26.
    EXPECT_LE(degenerate * 4, static_cast<int>(c.mesh.indices.size() / 3)) << c.name;
  }
}

// Solids that span exactly one unit around the origin let a model matrix use the shape's size
// directly as its scale. A mesh of another extent would be drawn at the wrong size everywhere.
TEST(ShapeMesh, UnitSolidsFillMinusHalfToHalf) {
  for (Shape::Kind k : {Shape::Kind::Box, Shape::Kind::Cylinder, Shape::Kind::Sphere}) {
    Mesh m = app::render::buildUnitMesh(k);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, pos(v));
      hi = glm::max(hi, pos(v));
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], -0.5f, 1e-4f) << static_cast<int>(k);
      EXPECT_NEAR(hi[i], 0.5f, 1e-4f) << static_cast<int>(k);
    }
  }
}

// The engine's own quaternion product is the reference. Turns about a single axis show a wrong
// sign plainly, and the mixed one exercises all the matrix terms together.
TEST(ViewMath, RotationMatrixTurnsVectorsAsTheEngineQuaternionDoes) {
  const engine::Vec3 eulers[] = {{0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {10, 200, -35}};
  for (engine::Vec3 e : eulers) {
    engine::Quat q = engine::Quat::euler(e);
    for (engine::Vec3 v : {engine::Vec3{1, 0, 0}, engine::Vec3{0.2f, -1, 3}}) {
      engine::Vec3 want = q * v;
      // With w at 0 the vector is a direction, so a translation in the matrix would have no effect
      // on the result.
      glm::vec4 got = app::render::rotationMatrix(q) * glm::vec4(v.x, v.y, v.z, 0);
      EXPECT_NEAR(got.x, want.x, 1e-5f);
      EXPECT_NEAR(got.y, want.y, 1e-5f);
      EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
  }
}

// The world is left-handed: from a camera facing +Z, +X is on the right of the screen and
// +Y at the top; after a yaw of 90 the camera faces +X and +Z is on its left.
TEST(ViewMath, ProjectionKeepsTheWorldsHandedness) {
  const int w = 200, h = 100;
  // Runs a world point through view, projection and window mapping with the camera at the origin.
  // The aspect of 2 matches the 200 by 100 window.
  auto project = [&](engine::Quat rot, engine::Vec3 p) {
    glm::mat4 vp = app::render::projectionMatrix(60, 2, 0.3f, 100) *
                   app::render::viewMatrix({0, 0, 0}, rot);
    return app::render::projectToWindow(vp, p, w, h);
  };
  // A point straight ahead lands in the middle of the window, at 100, 50, and its depth lies
  // between 0 and 1 because 5 is between the near plane at 0.3 and the far plane at 100.
  glm::vec3 ahead = project({}, {0, 0, 5});
  EXPECT_NEAR(ahead.x, 100, 0.01f);
  EXPECT_NEAR(ahead.y, 50, 0.01f);
  EXPECT_GT(ahead.z, 0);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(project({}, {1, 0, 5}).x, 100);
  // Window y grows downward, so a point above the axis gets a y smaller than 50.
  EXPECT_LT(project({}, {0, 1, 5}).y, 50);
  EXPECT_LT(project({}, {0, 0, -5}).z, 0);  // behind the camera

  engine::Quat yaw90 = engine::Quat::euler(0, 90, 0);
  EXPECT_NEAR(project(yaw90, {5, 0, 0}).x, 100, 0.01f);
  EXPECT_LT(project(yaw90, {5, 0, 1}).x, 100);
}

class DrawList : public ::testing::Test {
 protected:
  engine::GameObject& add(Shape shape, engine::Vec3 at = {}) {
    engine::GameObject& o = world_.createObject("o");
    o.transform().setPosition(at);
    o.shape = shape;
    return o;
  }
  // Each call fills a new list, so a test can change the world and gather again without leftovers.
  std::vector<app::render::DrawItem> gather() {
    std::vector<app::render::DrawItem> items;
    app::render::gatherShapes(world_, items);
    return items;
  }
  engine::World world_;
};

// Extents of a unit item along an axis after its model matrix.
float extent(const app::render::DrawItem& d, int axis) { return glm::length(glm::vec3(d.model[axis])); }

TEST_F(DrawList, CapsuleIsABodyBetweenTwoBalls) {
  // Size 1 by 3 gives a cylinder of length 3 - 1 = 2 between balls of diameter 1. Their centres
  // sit 1 above and below the object's y of 5, at 6 and 4. The items come as body, upper ball,
  // lower ball.
  add({Shape::Kind::Capsule, {1, 3, 1}, engine::Color::white()}, {0, 5, 0});
  auto items = gather();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].mesh, app::render::MeshKind::Cylinder);
  EXPECT_NEAR(extent(items[0], 1), 2, 1e-5f);
  EXPECT_EQ(items[1].mesh, app::render::MeshKind::Sphere);
  EXPECT_NEAR(items[1].model[3].y, 6, 1e-5f);
  EXPECT_NEAR(items[2].model[3].y, 4, 1e-5f);
  // Shorter than wide: one ball.
  world_.clearScene();
  // With a height of 1 and a width of 2 there is no length left for a body, and a cylinder of
  // negative length must not appear.
  add({Shape::Kind::Capsule, {2, 1, 2}, engine::Color::white()});
  items = gather();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mesh, app::render::MeshKind::Sphere);
}

// The parent's scale of 2 applies to its own box, 2 x 2 = 4 and 4 x 2 = 8, and is inherited by the
// child, whose ball measures 0.5 x 2 = 1.
TEST_F(DrawList, SizesFollowTheShapeAndTheObjectsScale) {
  engine::GameObject& parent = add({Shape::Kind::Box, {2, 1, 4}, engine::Color::white()});
  parent.transform().setLocalScale({2, 2, 2});
  engine::GameObject& ball = world_.createObject("ball", &parent);
  ball.shape = Shape{Shape::Kind::Sphere, {0.5f, 9, 9}, engine::Color::white()};
  auto items = gather();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(extent(items[0], 0), 4, 1e-5f);
  EXPECT_NEAR(extent(items[0], 2), 8, 1e-5f);
  // A sphere's diameter is its x size, whatever y and z say.
  EXPECT_NEAR(extent(items[1], 1), 1, 1e-5f);
}

// Three of the four shapes are visible candidates by their own settings or colour, yet two are
// drawn. The translucent box is added first and must still come out last, so that it blends over
// what is already there.
TEST_F(DrawList, LeavesOutInactiveAndZeroScaledObjectsAndDrawsTranslucentLast) {
  add({Shape::Kind::Box, {1, 1, 1}, {1, 0, 0, 0.5f}});
  add({Shape::Kind::Box, {1, 1, 1}, {0, 1, 0, 1}});
  add({Shape::Kind::Box, {1, 1, 1}, {0, 0, 1, 1}}).setActive(false);
  engine::GameObject& parent = world_.createObject("shrunk");
  parent.transform().setLocalScale({1, 0, 1});
  // The child's own scale is untouched. The zero comes from its parent, so the check has to use
  // the scale accumulated down the hierarchy.
  world_.createObject("child", &parent).shape = Shape{};
  auto items = gather();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].color.g, 1);
  EXPECT_EQ(items[1].color.a, 0.5f);
}

// The tagged camera is created second, so taking the first camera found would give 30, not 75.
// Disabling it makes the view fall back to the other one.
TEST_F(DrawList, ViewComesFromTheMainCameraBeforeAnyOtherCamera) {
  engine::GameObject& other = world_.createObject("Other");
  other.addComponent<engine::Camera>().fieldOfView = 30;
  EXPECT_EQ(app::render::findView(world_).fieldOfView, 30);
  engine::GameObject& main = world_.createObject("Main");
  main.setTag("MainCamera");
  main.transform().setPosition({1, 2, 3});
  auto& cam = main.addComponent<engine::Camera>();
  cam.fieldOfView = 75;
  app::render::ViewSetup v = app::render::findView(world_);
  EXPECT_TRUE(v.fromScene);
  EXPECT_EQ(v.fieldOfView, 75);
  EXPECT_EQ(v.position, (engine::Vec3{1, 2, 3}));
  cam.setEnabled(false);
  EXPECT_EQ(app::render::findView(world_).fieldOfView, 30);
  world_.clearScene();
  // With no camera left findView still returns a usable setup, and fromScene tells the caller that
  // it did not come from the scene.
  EXPECT_FALSE(app::render::findView(world_).fromScene);
}

}  // namespace
