// The game fits banner and price-tag text by an estimate of the interface's font; here the
// real font lays the fitted text out and it must stay inside its box, or the estimate lets
// text spill off the banner board again. And the game's idea of where a world point shows
// on the screen matches the renderer's projection, or the arrow to the counter points wrong.
#include <gtest/gtest.h>

#include <string>

#include "app/render/font.h"
#include "app/render/view_math.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/view_point.h"
#include "game/core/text_fit.h"

namespace {

TEST(FittedText, TheInterfaceFontKeepsFittedTextInsideItsBox) {
  engine::log::setConsole(false);
  app::render::Font font;
  ASSERT_TRUE(font.load(app::render::kDefaultFontPath));
  struct Case {
    const char* text;
    engine::Vec2 box;
    float largest;
  };
  // The banner board, the HUD's banner line, the menu's, and the price tags' two lines.
  const Case cases[] = {
      {"Bengkel Jaya Abadi Motor", {680, 124}, 84},
      {"WWWWWWWWWWWWWWWWWWWWWWWW", {680, 124}, 84},
      {"mmmm mmmm mmmm mmmm mmmm", {680, 124}, 84},
      {"Servis Motor Cepat & Murah", {700, 50}, 38},
      {"Bengkel Jaya Abadi Motor Sejak 1998", {800, 40}, 28},
      {"Etalase Spesial", {284, 48}, 36},
      {"4000 koin", {284, 66}, 52},
      {"Roda Dua \xE2\x80\x94 Ban, Oli, Knalpot \xC3\xA9\xC3\xA9", {680, 124}, 84},
  };
  for (const Case& c : cases) {
    const game::text_fit::Fitted f = game::text_fit::fit(c.text, c.box, c.largest, c.largest * 0.35f);
    app::render::TextLayoutOptions o;
    o.pixelSize = f.fontSize;
    o.boxWidth = c.box.x;
    o.boxHeight = c.box.y;
    const app::render::TextLayout laid = font.layout(f.text, o);
    EXPECT_LE(laid.width, c.box.x) << c.text << " at " << f.fontSize;
    EXPECT_LE(laid.height, c.box.y) << c.text << " at " << f.fontSize << ", " << laid.lines << " lines";
    // Not needlessly small either: the estimate stays within a fifth of what the font allows.
    o.pixelSize = f.fontSize * 1.2f;
    const app::render::TextLayout bigger = font.layout(f.text, o);
    if (f.fontSize < c.largest) {
      EXPECT_TRUE(bigger.height > c.box.y || bigger.width > c.box.x) << c.text << " could be " << o.pixelSize;
    }
  }
}

TEST(ViewPoint, AgreesWithTheRenderersProjection) {
  engine::World world;
  auto& o = world.createObject("Kamera");
  o.transform().setPosition({-3, 8, -12});
  o.transform().setEulerAngles({35, 20, 0});
  auto& camera = o.addComponent<engine::Camera>();
  camera.fieldOfView = 50;
  const int width = 2400, height = 1080;
  const glm::mat4 viewProj =
      app::render::projectionMatrix(camera.fieldOfView, float(width) / height, camera.nearClip, camera.farClip) *
      app::render::viewMatrix(o.transform().position(), o.transform().rotation());
  for (engine::Vec3 p : {engine::Vec3{0, 0, 0}, {-15, 0, 4}, {10, 2, 14}, {4, 0, -6}, {-9, 1, 20}}) {
    const engine::ui::ViewPoint seen = engine::ui::worldToViewport(camera, p, float(width) / height);
    ASSERT_GT(seen.depth, 0);
    const glm::vec3 px = app::render::projectToWindow(viewProj, p, width, height);
    EXPECT_NEAR(seen.viewport.x * width, px.x, 0.5f) << p.x << "," << p.y << "," << p.z;
    // Window pixels run down, the viewport up.
    EXPECT_NEAR((1 - seen.viewport.y) * height, px.y, 0.5f) << p.x << "," << p.y << "," << p.z;
  }
}

}  // namespace
