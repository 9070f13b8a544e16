// Where a world canvas lands in the world, which labels are drawn in what order, and the
// box the sun's shadow map covers: checked without a window.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/render/shadow_map.h"
#include "app/render/world_canvas.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/app/frontend/ui_fixture.h"

namespace {

using engine::ui::Canvas;
using engine::ui::CanvasFacing;
using engine::ui::CanvasMode;

glm::vec3 mapped(const glm::mat4& m, float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); }

void expectNear(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class WorldCanvasPlacement : public ::testing::Test {
 protected:
  Canvas& label(const char* name, engine::Vec3 at, CanvasFacing facing = CanvasFacing::Camera,
                engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.createObject(name, parent);
    o.transform().setPosition(at);
    auto& c = o.addComponent<Canvas>();
    c.renderMode = CanvasMode::World;
    c.facing = facing;
    c.referenceResolution = {400, 200};
    c.worldSize = {2, 1};
    return c;
  }
  engine::World world;
  app::render::ViewSetup view;  // at (0, 1, -10) looking along +Z
};

TEST_F(WorldCanvasPlacement, PixelsSpanWorldSizeCentredOnTheObjectTopLeftFirst) {
  struct Case {
    const char* name;
    CanvasFacing facing;
    float objectYaw, cameraYaw;
    glm::vec3 right;  // where the canvas's +x runs in the world
  };
  for (const Case& c : {Case{"faces the camera", CanvasFacing::Camera, 0, 0, {1, 0, 0}},
                        Case{"ignores its own turn", CanvasFacing::Camera, 90, 0, {1, 0, 0}},
                        Case{"turns with the camera", CanvasFacing::Camera, 0, 90, {0, 0, -1}},
                        Case{"sign turned with its object", CanvasFacing::Object, 90, 0, {0, 0, -1}}}) {
    SCOPED_TRACE(c.name);
    Canvas& canvas = label("Label", {3, 2, 5}, c.facing);
    canvas.transform().setEulerAngles({0, c.objectYaw, 0});
    view.rotation = engine::Quat::euler({0, c.cameraYaw, 0});
    glm::mat4 m = app::render::worldCanvasMatrix(canvas, view);
    glm::vec3 centre(3, 2, 5);
    expectNear(mapped(m, 200, 100), centre);
    // Pixel (0, 0) is the top-left corner: one metre left, half a metre up.
    expectNear(mapped(m, 0, 0), centre - c.right * 1.0f + glm::vec3(0, 0.5f, 0));
    expectNear(mapped(m, 400, 200), centre + c.right * 1.0f - glm::vec3(0, 0.5f, 0));
    world.destroy(canvas.gameObject());
    world.tick(0.02);
  }
}

TEST_F(WorldCanvasPlacement, TheObjectsScaleScalesTheLabelAndZeroHidesIt) {
  engine::GameObject& bike = world.createObject("Motor");
  bike.transform().setLocalScale({2, 2, 2});
  Canvas& canvas = label("Label", {0, 3, 0}, CanvasFacing::Camera, &bike);
  glm::mat4 m = app::render::worldCanvasMatrix(canvas, view);
  expectNear(mapped(m, 0, 100), glm::vec3(-2, 3, 0));  // two metres of half-width

  ASSERT_EQ(app::render::worldCanvasesBackToFront(world, view).size(), 1u);
  bike.transform().setLocalScale({0, 0, 0});
  EXPECT_TRUE(app::render::worldCanvasesBackToFront(world, view).empty());
}

TEST_F(WorldCanvasPlacement, FartherLabelsComeFirstAndScreenCanvasesNotAtAll) {
  Canvas& near = label("Near", {0, 1, -5});
  Canvas& far = label("Far", {0, 1, 20});
  Canvas& middle = label("Middle", {4, 1, 5});
  frontend_test::addCanvas(world);
  auto order = app::render::worldCanvasesBackToFront(world, view);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &far);
  EXPECT_EQ(order[1], &middle);
  EXPECT_EQ(order[2], &near);
}

TEST_F(WorldCanvasPlacement, WidgetsAreGatheredInTheCanvasOwnSpaceAndFadedByGroups) {
  Canvas& canvas = label("Label", {0, 2, 0});
  canvas.gameObject().addComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
  frontend_test::addPanel(world, canvas.gameObject(), "Timer", {1, 1}, {0, 0}, {100, 50},
                          engine::Color::white());
  engine::GameObject& hidden = frontend_test::addPanel(world, canvas.gameObject(), "Hidden", {0, 0}, {0, 0},
                                                       {100, 50}, engine::Color::white());
  hidden.setActive(false);
  auto views = app::render::worldCanvasWidgets(canvas);
  ASSERT_EQ(views.size(), 2u);  // the root and the timer
  EXPECT_EQ(views[0].rect, (engine::ui::Rect{{0, 0}, {400, 200}}));
  EXPECT_EQ(views[1].rect, (engine::ui::Rect{{300, 150}, {400, 200}}));
  EXPECT_FLOAT_EQ(views[1].alpha, 0.5f);
}

// The shadow map's box follows where the camera looks, so shadows are sharp near the player.
TEST(SunView, TheMapIsCentredWhereTheViewMeetsTheFloor) {
  struct Case {
    const char* name;
    engine::Vec3 camera;
    float pitch;
    glm::vec3 focus;
  };
  // Looking 45 degrees down from 10 m up meets the floor 10 m ahead; looking level, the
  // box sits 15 m ahead; looking down from far up, no farther than 40 m.
  for (const Case& c : {Case{"down", {0, 10, 0}, 45, {0, 0, 10}}, Case{"level", {0, 1, 0}, 0, {0, 1, 15}},
                        Case{"high", {0, 100, 0}, 10, {0, 100 - 40 * 0.17365f, 40 * 0.98481f}}}) {
    SCOPED_TRACE(c.name);
    app::render::ViewSetup view;
    view.position = c.camera;
    view.rotation = engine::Quat::euler({c.pitch, 0, 0});
    view.sunDirection = engine::Vec3{0.3f, -1, 0.2f}.normalized();
    app::render::SunView sun = app::render::sunViewFor(view, 20);
    glm::vec4 p = sun.worldToMap * glm::vec4(c.focus, 1);
    // Snapping to whole texels moves the centre by less than one texel (0.08 of 1/512).
    EXPECT_NEAR(p.x, 0.5f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.01f);
    EXPECT_GT(p.z, 0);
    EXPECT_LT(p.z, 1);
    // 20 m away across the sun's view is the map's edge.
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.3f, -1, 0.2f), glm::vec3(0, 1, 0)));
    glm::vec4 edge = sun.worldToMap * glm::vec4(c.focus + side * 20.0f, 1);
    EXPECT_NEAR(std::max(std::abs(edge.x - 0.5f), std::abs(edge.y - 0.5f)), 0.5f, 0.01f);
  }
}

}  // namespace
