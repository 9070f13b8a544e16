// Renders small scenes built in code in a real window under Xvfb and checks the pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/frontend.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/app/frontend/ui_fixture.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

struct Rgb {
  int r, g, b;
};

class Screenshot {
 public:
  bool load(const std::string& path) {
    int n = 0;
    data_.reset(stbi_load(path.c_str(), &w_, &h_, &n, 3));
    return data_ != nullptr;
  }
  int width() const { return w_; }
  int height() const { return h_; }
  // A pixel by fractions of the width and height, top left at (0, 0).
  Rgb at(float fx, float fy) const {
    int x = static_cast<int>(fx * (w_ - 1)), y = static_cast<int>(fy * (h_ - 1));
    const unsigned char* p = data_.get() + (static_cast<size_t>(y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> data_;
  int w_ = 0, h_ = 0;
};

// True when one channel clearly leads: the colour of a lit solid of that hue.
::testing::AssertionResult dominant(Rgb c, char channel) {
  int v = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
  int o1 = channel == 'r' ? c.g : c.r, o2 = channel == 'b' ? c.g : c.b;
  if (v > 100 && v > o1 + 50 && v > o2 + 50) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << c.r << ", " << c.g << ", " << c.b << ")";
}

class WindowRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
    path_ = std::string(RODADUA_BINARY_DIR) + "/window_render_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    std::remove(path_.c_str());
  }
  // A camera at (0, 0, -5) looking along +Z with a grey background.
  engine::GameObject& addCamera() {
    engine::GameObject& cam = world_.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -5});
    auto& c = cam.addComponent<engine::Camera>();
    c.background = {0.5f, 0.5f, 0.5f, 1};
    c.fieldOfView = 60;
    return cam;
  }
  engine::GameObject& addShape(const char* name, engine::Shape::Kind kind, engine::Vec3 at,
                               engine::Color color, engine::Vec3 size = engine::Vec3::one()) {
    engine::GameObject& o = world_.createObject(name);
    o.transform().setPosition(at);
    o.shape = engine::Shape{kind, size, color};
    return o;
  }
  Screenshot render(int frames = 2) {
    app::WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.screenshotPath = path_;
    opt.frames = frames;
    opt.frameTime = 1.0 / 60;
    EXPECT_EQ(app::runWindow(world_, opt), 0);
    Screenshot shot;
    EXPECT_TRUE(shot.load(path_)) << path_;
    return shot;
  }
  engine::World world_;
  std::string path_;
};

TEST_F(WindowRender, BoxOfKnownColourWhereTheCameraLooks) {
  addCamera();
  addShape("Red box", engine::Shape::Kind::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  Screenshot shot = render();
  ASSERT_EQ(shot.width(), 320);
  ASSERT_EQ(shot.height(), 180);
  EXPECT_TRUE(dominant(shot.at(0.5f, 0.5f), 'r'));
  Rgb corner = shot.at(0.02f, 0.02f);
  EXPECT_NEAR(corner.r, 128, 3);
  EXPECT_NEAR(corner.g, 128, 3);
  EXPECT_NEAR(corner.b, 128, 3);
}

TEST_F(WindowRender, PlusXIsOnTheRightAndPlusYIsUp) {
  addCamera();
  addShape("Right", engine::Shape::Kind::Sphere, {2, 0, 0}, {0.1f, 0.8f, 0.1f, 1});
  addShape("Up", engine::Shape::Kind::Cylinder, {0, 1.3f, 0}, {0.1f, 0.1f, 0.9f, 1},
           {0.6f, 0.6f, 0.6f});
  Screenshot shot = render();
  // With a 60 degree vertical view at distance 5 the half-height is 2.89 units and the
  // half-width 5.13, so x = 2 sits at 0.69 of the width and y = 1.3 at 0.27 of the height.
  EXPECT_TRUE(dominant(shot.at(0.69f, 0.5f), 'g'));
  EXPECT_FALSE(dominant(shot.at(0.31f, 0.5f), 'g'));
  EXPECT_TRUE(dominant(shot.at(0.5f, 0.275f), 'b'));
  EXPECT_FALSE(dominant(shot.at(0.5f, 0.725f), 'b'));
}

TEST_F(WindowRender, CameraTurnedToFaceTheOtherWaySeesWhatIsBehind) {
  engine::GameObject& cam = addCamera();
  cam.transform().setPosition({0, 0, 5});
  cam.transform().setEulerAngles({0, 180, 0});
  addShape("Box", engine::Shape::Kind::Box, {0, 0, 0}, {0.1f, 0.8f, 0.1f, 1});
  // Yaw 180 turns +X to the screen's left.
  addShape("Marker", engine::Shape::Kind::Box, {2, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  Screenshot shot = render();
  EXPECT_TRUE(dominant(shot.at(0.5f, 0.5f), 'g'));
  EXPECT_TRUE(dominant(shot.at(0.31f, 0.5f), 'r'));
}

TEST_F(WindowRender, ObjectScaledToZeroOrInactiveIsNotDrawn) {
  addCamera();
  engine::GameObject& zero = addShape("Zero", engine::Shape::Kind::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  zero.transform().setLocalScale({0, 0, 0});
  engine::GameObject& off = addShape("Off", engine::Shape::Kind::Box, {2, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  off.setActive(false);
  Screenshot shot = render();
  EXPECT_FALSE(dominant(shot.at(0.5f, 0.5f), 'r'));
  EXPECT_FALSE(dominant(shot.at(0.69f, 0.5f), 'r'));
}

// Asks to quit after a few frames and records the quit notice.
class QuitAfter : public engine::Behaviour<QuitAfter> {
 public:
  int frames = 3;
  int* quitNotices = nullptr;
  int* updates = nullptr;
  void update() override {
    ++*updates;
    if (--frames == 0) world().requestQuit();
  }
  void onApplicationQuit() override { ++*quitNotices; }
};

TEST_F(WindowRender, RequestQuitClosesTheWindowAndLeavesTheQuitNoticeToTheCaller) {
  addCamera();
  int quits = 0, updates = 0;
  auto& q = world_.createObject("Quitter").addComponent<QuitAfter>();
  q.quitNotices = &quits;
  q.updates = &updates;
  app::WindowOptions opt;
  opt.width = 320;
  opt.height = 180;
  opt.frameTime = 1.0 / 60;
  EXPECT_EQ(app::runWindow(world_, opt), 0);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(quits, 0);  // the runner notifies once, after any kind of run
}

TEST_F(WindowRender, EveryFrameRunsBeforeEachTickAndCanStopTheLoop) {
  addCamera();
  int calls = 0;
  app::WindowOptions opt;
  opt.width = 320;
  opt.height = 180;
  opt.frameTime = 0.5;
  EXPECT_EQ(app::runWindow(world_, opt, [&] {
              EXPECT_EQ(world_.time().frameCount, calls);
              return ++calls < 4;
            }),
            0);
  EXPECT_EQ(calls, 4);
  EXPECT_DOUBLE_EQ(world_.time().time, 1.5);  // three ticks of the fixed frame time
}

TEST_F(WindowRender, UnwritableScreenshotPathFailsWithALogLine) {
  addCamera();
  engine::LogCapture log;
  app::WindowOptions opt;
  opt.width = 320;
  opt.height = 180;
  opt.screenshotPath = "/nonexistent-dir/shot.png";
  opt.frames = 1;
  EXPECT_EQ(app::runWindow(world_, opt), 1);
  EXPECT_TRUE(log.contains("Screenshot could not be written: /nonexistent-dir/shot.png"));
}

// Interface widgets over the view. The 320x180 window is a sixth of the reference size,
// so canvas point (x, y) is window pixel (x / 6, 180 - y / 6).
class WindowInterface : public WindowRender {
 protected:
  void SetUp() override {
    WindowRender::SetUp();
    if (IsSkipped()) return;
    addCamera();
    canvas_ = &frontend_test::addCanvas(world_);
  }
  engine::GameObject* canvas_ = nullptr;
};

int brightPixels(const Screenshot& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb c = shot.at(static_cast<float>(x) / (shot.width() - 1), static_cast<float>(y) / (shot.height() - 1));
      n += c.r > 200 && c.g > 200 && c.b > 200;
    }
  return n;
}

TEST_F(WindowInterface, LabelTextIsDrawnInsideItsRect) {
  // A black strip across the top (canvas y 780..1080 = window rows 0..50) with a white
  // label on its left half.
  frontend_test::addPanel(world_, *canvas_, "Strip", {0, 1}, {0, 0}, {1920, 300}, engine::Color::black());
  engine::GameObject& label = frontend_test::addWidget(world_, *canvas_, "Uang", {0, 1}, {0, 0}, {960, 300});
  auto& text = label.addComponent<engine::ui::Text>();
  text.text = "Uang: Rp 1.250";
  text.color = engine::Color::white();
  text.fontSize = 120;
  Screenshot shot = render();
  int inLabel = brightPixels(shot, 0, 0, 160, 50);
  EXPECT_GT(inLabel, 60);
  EXPECT_EQ(brightPixels(shot, 160, 0, 320, 50), 0);  // the right half of the strip
  Rgb below = shot.at(0.25f, 0.6f);
  EXPECT_NEAR(below.r, 128, 3);  // the strip ends where its rect does
}

TEST_F(WindowInterface, WidgetScaledToZeroIsNotDrawnAndOneAtHalfScaleShrinks) {
  engine::GameObject& gone = frontend_test::addPanel(world_, *canvas_, "Gone", {0.5f, 0.5f}, {0, 0},
                                                     {600, 600}, {0.9f, 0.1f, 0.1f, 1});
  gone.transform().setLocalScale({0, 0, 1});
  // Pivot in the middle, scaled to half: 600 wide becomes 300 (window 50 pixels).
  engine::GameObject& half = frontend_test::addPanel(world_, *canvas_, "Half", {0, 0.5f}, {400, 0},
                                                     {600, 600}, {0.1f, 0.1f, 0.9f, 1});
  half.getComponent<engine::ui::Widget>()->pivot = {0.5f, 0.5f};
  half.transform().setLocalScale({0.5f, 0.5f, 1});
  Screenshot shot = render();
  EXPECT_FALSE(dominant(shot.at(0.5f, 0.5f), 'r'));
  EXPECT_TRUE(dominant(shot.at(400.0f / 1920, 0.5f), 'b'));
  EXPECT_TRUE(dominant(shot.at(540.0f / 1920, 0.5f), 'b'));
  EXPECT_FALSE(dominant(shot.at(580.0f / 1920, 0.5f), 'b'));
  EXPECT_FALSE(dominant(shot.at(400.0f / 1920, 0.5f + 180.0f / 1080), 'b'));
}

TEST_F(WindowInterface, GroupOpacityFadesEverythingBelowIt) {
  engine::GameObject& group = frontend_test::addWidget(world_, *canvas_, "Group", {0.5f, 0.5f}, {0, 0},
                                                       {1920, 1080});
  group.addComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
  frontend_test::addPanel(world_, group, "White", {0.5f, 0.5f}, {0, 0}, {600, 600}, engine::Color::white());
  Screenshot shot = render();
  // Half white over the grey background (128): about 191.
  Rgb c = shot.at(0.5f, 0.5f);
  EXPECT_NEAR(c.r, 191, 6);
  EXPECT_NEAR(c.g, 191, 6);
  Rgb outside = shot.at(0.05f, 0.5f);
  EXPECT_NEAR(outside.r, 128, 3);
}

}  // namespace
