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
#include "engine/media/light.h"
#include "engine/scene/scene_loader.h"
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

TEST_F(WindowRender, TheSunCastsTheShadowOfASolidOnTheFloorBelowIt) {
  addCamera();
  addShape("Floor", engine::Shape::Kind::Plane, {0, -1, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 1, 40});
  addShape("Box", engine::Shape::Kind::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  engine::GameObject& sun = world_.createObject("Sun");
  sun.transform().setEulerAngles({90, 0, 0});  // straight down
  auto& light = sun.addComponent<engine::media::Light>();
  light.type = engine::media::LightType::Directional;
  Screenshot shot = render();
  // The floor point under the box, (0, -1, 0), is at 0.67 of the height; (2.5, -1, 0)
  // beside it at 0.74 of the width. Without the shadow both are the same grey.
  Rgb under = shot.at(0.5f, 0.673f), beside = shot.at(0.744f, 0.673f);
  EXPECT_LT(under.r + 40, beside.r) << under.r << " vs " << beside.r;
  EXPECT_NEAR(under.r, under.g, 3);  // shade, not a colour
  // The box itself, lit from above on its top and seen on its front, is not darkened
  // by its own shadow.
  EXPECT_TRUE(dominant(shot.at(0.5f, 0.5f), 'r'));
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

// A world label: a canvas of 200x100 reference pixels, two metres by one, on an object in
// the 3D view. The camera at (0, 0, -5) sees 5.77 metres of height at z = 0, so the label
// fills the middle sixth of the window's height.
class WorldLabel : public WindowRender {
 protected:
  void SetUp() override {
    WindowRender::SetUp();
    if (IsSkipped()) return;
    addCamera();
  }
  engine::ui::Canvas& addLabel(engine::Vec3 at, engine::ui::CanvasFacing facing) {
    engine::GameObject& root = world_.createObject("Label");
    root.transform().setPosition(at);
    auto& canvas = root.addComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::CanvasMode::World;
    canvas.facing = facing;
    canvas.referenceResolution = {200, 100};
    canvas.worldSize = {2, 1};
    frontend_test::addPanel(world_, root, "Tag", {0.5f, 0.5f}, {0, 0}, {200, 100},
                            {0.9f, 0.1f, 0.1f, 1});
    return canvas;
  }
};

TEST_F(WorldLabel, DrawnOverTheBikeItHangsAboveAndHiddenByAWallInFront) {
  // The "bike" (blue) fills the middle; its label floats just in front of its top half.
  addShape("Bike", engine::Shape::Kind::Box, {0, 0, 0}, {0.1f, 0.1f, 0.9f, 1}, {3, 2, 1});
  addLabel({0, 0.5f, -0.6f}, engine::ui::CanvasFacing::Camera);
  Screenshot open = render();
  // 4.4 m from the camera the view is 5.08 m high and 9.03 m wide: the label covers
  // 0.30..0.50 of the height and 0.39..0.61 of the width; the bike's front face (4.5 m)
  // 0.31..0.69 of the height.
  EXPECT_TRUE(dominant(open.at(0.5f, 0.38f), 'r'));
  EXPECT_TRUE(dominant(open.at(0.5f, 0.62f), 'b'));  // the bike below its label
  EXPECT_FALSE(dominant(open.at(0.5f, 0.1f), 'r'));

  // A green wall between the camera and the label hides label and bike alike.
  // The wall, half a metre wide 2.5 m from the camera, covers 0.45..0.55 of the width.
  addShape("Wall", engine::Shape::Kind::Box, {0, 0, -2.5f}, {0.1f, 0.8f, 0.1f, 1}, {0.5f, 6, 0.2f});
  Screenshot walled = render();
  EXPECT_TRUE(dominant(walled.at(0.5f, 0.38f), 'g'));
  // Beside the wall the label still shows: only what is behind the wall is hidden.
  EXPECT_TRUE(dominant(walled.at(0.42f, 0.38f), 'r'));
}

TEST_F(WorldLabel, ALabelFacingTheCameraIgnoresItsTurnAndASignTurnsWithItsObject) {
  struct Case {
    engine::ui::CanvasFacing facing;
    float yaw;
    bool seen;
  };
  for (const Case& c : {Case{engine::ui::CanvasFacing::Camera, 90, true},
                        Case{engine::ui::CanvasFacing::Object, 0, true},
                        Case{engine::ui::CanvasFacing::Object, 90, false}}) {
    SCOPED_TRACE(testing::Message() << "facing " << static_cast<int>(c.facing) << " yaw " << c.yaw);
    engine::ui::Canvas& label = addLabel({0, 0, 0}, c.facing);
    label.transform().setRotation(engine::Quat::euler({0, c.yaw, 0}));
    Screenshot shot = render();
    EXPECT_EQ(static_cast<bool>(dominant(shot.at(0.5f, 0.5f), 'r')), c.seen);
    // A world label is not part of the screen interface: the corner shows the background.
    EXPECT_NEAR(shot.at(0.02f, 0.02f).r, 128, 3);
    label.gameObject().setActive(false);
  }
}

// The service bike's own label, from its template: the part picture and name float over
// the bike, and a wall in front hides what it covers. The camera at (0, 2.9, -6) looks
// level at the label 2.9 m above the bike: 2.6 x 1.46 m fill 0.21 of the width and height.
TEST_F(WorldLabel, TheServiceBikesTemplateShowsItsLabelOverTheBikeAndAWallHidesIt) {
  engine::log::setConsole(false);
  engine::GameObject& cam = *world_.find("Main Camera");
  cam.transform().setPosition({0, 2.9f, -6});
  engine::scene::SceneLoader loader(std::string(RODADUA_SOURCE_DIR) + "/scenes");
  engine::GameObject& bike = loader.loadTemplate(world_, "MotorBan");
  world_.instantiate(bike, {0, 0, 0}, engine::Quat::identity());
  // Canvas pixel (54, 72) is inside the picture, (300, 160) on the plate below the name.
  const float pictureX = 0.430f, pictureY = 0.479f, plateX = 0.592f, plateY = 0.582f;
  Screenshot open = render();
  Rgb picture = open.at(pictureX, pictureY), plate = open.at(plateX, plateY);
  EXPECT_LT(picture.r, 200) << picture.r;            // the tyre icon, not a white square
  EXPECT_GT(picture.b, plate.b + 20) << picture.b;   // its grey hub, brighter than the plate
  EXPECT_LT(plate.r, 70) << plate.r;
  EXPECT_NEAR(open.at(0.5f, 0.2f).r, 128, 3);  // nothing above the label

  // A green wall 3 m in front of the label covering its left half.
  addShape("Wall", engine::Shape::Kind::Box, {-1, 2.9f, -3}, {0.1f, 0.8f, 0.1f, 1}, {2, 3, 0.2f});
  Screenshot walled = render();
  EXPECT_TRUE(dominant(walled.at(pictureX, pictureY), 'g'));
  EXPECT_LT(walled.at(plateX, plateY).r, 70);
}

}  // namespace
