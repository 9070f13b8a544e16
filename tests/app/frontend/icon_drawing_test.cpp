// The game's icons drawn in a real window under Xvfb: an image naming an icon shows the
// picture, not the plain square, on the screen and in a world label; a name that is no icon
// is the plain square with one warning; the batch fits an icon to its rect and tints it.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/render/ui_batch.h"
#include "app/window/gl_window.h"
#include "app/window/screenshot.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/app/frontend/ui_fixture.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

bool near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

const Rgb kBackground{128, 128, 128};
const Rgb kWhite{255, 255, 255};

// The whole game in a 320x180 window: its screenshot read back.
class IconsInTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
    engine::log::setConsole(false);
    path_ = std::string(RODADUA_BINARY_DIR) + "/icon_drawing_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    std::remove(path_.c_str());
    engine::GameObject& cam = world_.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -5});
    auto& c = cam.addComponent<engine::Camera>();
    c.background = {0.5f, 0.5f, 0.5f, 1};
    c.fieldOfView = 60;
  }
  void render(int frames = 2, int width = 320, int height = 180) {
    app::WindowOptions opt;
    opt.width = width;
    opt.height = height;
    opt.screenshotPath = path_;
    opt.frames = frames;
    opt.frameTime = 1.0 / 60;
    ASSERT_EQ(app::runWindow(world_, opt), 0);
    int n = 0;
    data_.reset(stbi_load(path_.c_str(), &w_, &h_, &n, 3));
    ASSERT_NE(data_, nullptr) << path_;
  }
  // A pixel by fractions of the width and height, top left at (0, 0).
  Rgb at(float fx, float fy) const {
    int x = static_cast<int>(fx * (w_ - 1)), y = static_cast<int>(fy * (h_ - 1));
    const unsigned char* p = data_.get() + (static_cast<size_t>(y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  engine::GameObject& picture(engine::GameObject& parent, const char* name, engine::Vec2 corner,
                              engine::Vec2 offset, engine::Vec2 size, const std::string& sprite) {
    engine::GameObject& o = frontend_test::addPanel(world_, parent, name, corner, offset, size, engine::Color::white());
    o.getComponent<engine::ui::Image>()->sprite = sprite;
    return o;
  }
  // A world label of 200x100 reference pixels, two metres by one, at `at`.
  engine::GameObject& label(engine::Vec3 at) {
    engine::GameObject& root = world_.createObject("Label");
    root.transform().setPosition(at);
    auto& canvas = root.addComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::CanvasMode::World;
    canvas.referenceResolution = {200, 100};
    canvas.worldSize = {2, 1};
    return root;
  }

  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  engine::World world_;
  std::string path_;
  std::unique_ptr<unsigned char, Free> data_;
  int w_ = 0, h_ = 0;
};

TEST_F(IconsInTheWindow, TheHudCoinIsARoundGoldPictureWhereThePlainSquareIsWhite) {
  // Two 600x600 reference squares (100 window pixels) side by side, the left the coin.
  engine::GameObject& canvas = frontend_test::addCanvas(world_);
  picture(canvas, "Koin", {0.5f, 0.5f}, {-400, 0}, {600, 600}, "koin");
  picture(canvas, "Kotak", {0.5f, 0.5f}, {400, 0}, {600, 600}, "");
  render();
  // The coin's centre star is gold; its rect's corner, outside the round coin, shows the view.
  const float coinX = (960.0f - 400) / 1920, squareX = (960.0f + 400) / 1920;
  const float cornerDx = 270.0f / 1920, cornerDy = 270.0f / 1080;
  Rgb star = at(coinX, 0.5f);
  EXPECT_GT(star.r, 200) << star;
  EXPECT_GT(star.r, star.b + 80) << star;
  EXPECT_TRUE(near(at(coinX - cornerDx, 0.5f - cornerDy), kBackground, 3)) << at(coinX - cornerDx, 0.5f - cornerDy);
  EXPECT_TRUE(near(at(squareX, 0.5f), kWhite, 2)) << at(squareX, 0.5f);
  EXPECT_TRUE(near(at(squareX - cornerDx, 0.5f - cornerDy), kWhite, 2));
}

TEST_F(IconsInTheWindow, AWorldLabelShowsTheTyreKeepingItsShapeWhereThePlainSquareFillsTheRect) {
  // Two labels at x = -2 and x = +2, 5 m from the camera: 5.13 m of half-width, so each
  // label spans 0.19 of the width, centred on 0.305 and 0.695.
  picture(label({-2, 0, 0}), "Gambar", {0.5f, 0.5f}, {0, 0}, {200, 100}, "ban");
  picture(label({2, 0, 0}), "Kotak", {0.5f, 0.5f}, {0, 0}, {200, 100}, "");
  render();
  const float tyreX = 0.305f, squareX = 0.695f, quarter = 0.0487f;
  // The square tyre sits in the middle half of the wide rect: the rect's left quarter is
  // clear, and the tyre's middle shows its grey hub, not white.
  EXPECT_TRUE(near(at(tyreX - 1.5f * quarter, 0.5f), kBackground, 3)) << at(tyreX - 1.5f * quarter, 0.5f);
  Rgb hub = at(tyreX, 0.5f);
  EXPECT_LT(hub.r, 180) << hub;
  Rgb tread = at(tyreX + 0.8f * quarter, 0.5f);
  EXPECT_LT(tread.r, 100) << tread;
  EXPECT_TRUE(near(at(squareX, 0.5f), kWhite, 2)) << at(squareX, 0.5f);
  EXPECT_TRUE(near(at(squareX - 1.5f * quarter, 0.5f), kWhite, 2));
}

// The tyre bike's own label: its service code names the picture "ban", and the label shows
// the tyre on the dark plate instead of a white square. The camera at (0, 2.9, -6) looks
// level at the label 2.9 m above the bike (see the window test of the same template).
TEST_F(IconsInTheWindow, TheTyreBikesLabelShowsTheTyreItAsksFor) {
  engine::GameObject& cam = *world_.find("Main Camera");
  cam.transform().setPosition({0, 2.9f, -6});
  engine::scene::SceneLoader loader(std::string(RODADUA_SOURCE_DIR) + "/scenes");
  world_.instantiate(loader.loadTemplate(world_, "MotorBan"), {0, 0, 0}, engine::Quat::identity());
  render(2, 1280, 720);
  // Canvas pixels of the 320x180 label to fractions of the window: 2.6 m across 12.3 m of
  // view width, 1.46 m down 6.93 m of height.
  auto atCanvas = [&](float x, float y) {
    return at(0.5f + (x / 320 - 0.5f) * 2.6f / 12.317f, 0.5f - (0.5f - y / 180) * 1.46f / 6.928f);
  };
  // The 80x80 picture's centre is (54, 72); 25 pixels right of it lies the grey rubber
  // between the rim and the tread notches; its top-left corner is outside the round tyre,
  // on the plate.
  Rgb rubber = atCanvas(54 + 25, 72), corner = atCanvas(17, 35), plate = atCanvas(300, 160);
  EXPECT_GT(rubber.r, 60) << rubber;
  EXPECT_LT(rubber.r, 130) << rubber;
  EXPECT_TRUE(near(corner, plate, 6)) << corner << " vs " << plate;
  EXPECT_LT(plate.r, 70) << plate;
}

TEST_F(IconsInTheWindow, ANameThatIsNoIconIsThePlainSquareWithOneWarning) {
  engine::GameObject& canvas = frontend_test::addCanvas(world_);
  picture(canvas, "Aneh", {0.5f, 0.5f}, {0, 0}, {600, 600}, "velg-emas");
  engine::LogCapture log;
  render(3);
  EXPECT_TRUE(near(at(0.5f, 0.5f), kWhite, 2)) << at(0.5f, 0.5f);
  EXPECT_EQ(log.count("Icon \"velg-emas\" is not among the game's icons; drawn as a plain square"), 1u);
}

// The batch on its own, with icons made for the test, drawn into a 320x180 window.
class IconBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
    engine::log::setConsole(false);
    // One folder a test: ctest runs them side by side.
    dir_ = fs::path(RODADUA_BINARY_DIR) /
           ("icon_batch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // "dua": 8x4, left half red, right half blue. "putih": 4x4 white.
    std::vector<uint8_t> halves;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) halves.insert(halves.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
    ASSERT_NE(stbi_write_png((dir_ / "dua.png").c_str(), 8, 4, 4, halves.data(), 8 * 4), 0);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    ASSERT_NE(stbi_write_png((dir_ / "putih.png").c_str(), 4, 4, 4, white.data(), 4 * 4), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    window_ = std::make_unique<app::window::GlWindow>();
    ASSERT_TRUE(window_->open("icons", 320, 180, false, false));
    window_->drawableSize(w_, h_);
  }
  void TearDown() override {
    batch_.reset();
    // The context and window go before the video subsystem (see the shadow map's tests).
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fs::remove_all(dir_);
  }
  app::window::Pixels drawn(const std::function<void(app::render::UiBatch&)>& add) {
    glViewport(0, 0, w_, h_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    batch_->begin(w_, h_);
    add(*batch_);
    batch_->end();
    return app::window::readFramebuffer(w_, h_);
  }
  static Rgb pixel(const app::window::Pixels& p, int x, int y) {
    const uint8_t* c = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
    return {c[0], c[1], c[2]};
  }
  fs::path dir_;
  std::unique_ptr<app::window::GlWindow> window_;
  std::unique_ptr<app::render::UiBatch> batch_;
  int w_ = 0, h_ = 0;
};

TEST_F(IconBatch, AnIconFitsItsRectKeepingItsProportionsAndIsTintedByTheColour) {
  batch_ = std::make_unique<app::render::UiBatch>(dir_.string());
  ASSERT_TRUE(batch_->ready());
  app::window::Pixels p = drawn([](app::render::UiBatch& b) {
    // The 2:1 picture in a 40x40 square fills 40x20 in its middle rows.
    EXPECT_TRUE(b.icon({0, 0, 40, 40}, "dua", engine::Color::white()));
    // White drawn in orange, then half see-through.
    EXPECT_TRUE(b.icon({44, 0, 20, 20}, "putih", {1, 0.5f, 0, 1}));
    EXPECT_TRUE(b.icon({44, 40, 20, 20}, "putih", {1, 1, 1, 0.5f}));
  });
  struct Case {
    const char* where;
    int x, y;
    Rgb want;
  };
  for (const Case& c : {Case{"above the picture", 10, 5, {0, 0, 0}}, Case{"left half", 10, 20, {255, 0, 0}},
                        Case{"right half", 30, 20, {0, 0, 255}}, Case{"below the picture", 30, 35, {0, 0, 0}},
                        Case{"tinted", 54, 10, {255, 128, 0}}, Case{"half clear", 54, 50, {128, 128, 128}}}) {
    SCOPED_TRACE(c.where);
    EXPECT_TRUE(near(pixel(p, c.x, c.y), c.want, 3)) << pixel(p, c.x, c.y);
  }
}

TEST_F(IconBatch, WithoutItsIconFolderTheBatchStillDrawsAndSaysWhyPicturesArePlain) {
  engine::LogCapture log;
  batch_ = std::make_unique<app::render::UiBatch>((dir_ / "hilang").string());
  ASSERT_TRUE(batch_->ready());
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.texts(engine::LogLevel::Error)[0].rfind("Icon folder \"" + (dir_ / "hilang").string(), 0), 0u);
  app::window::Pixels p = drawn([](app::render::UiBatch& b) {
    EXPECT_FALSE(b.icon({0, 0, 40, 40}, "koin", engine::Color::white()));
    b.rect({0, 0, 40, 40}, {0, 1, 0, 1});
  });
  EXPECT_TRUE(near(pixel(p, 20, 20), {0, 255, 0}, 2)) << pixel(p, 20, 20);
  EXPECT_EQ(log.count("Icon \"koin\" is not among the game's icons; drawn as a plain square"), 1u);
}

}  // namespace
