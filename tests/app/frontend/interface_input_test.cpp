// The window's pointer and keyboard path into engine/ui, driven without a window: window
// pixels go through the router, land on canvas coordinates and reach the widgets in the
// world's next frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_router.h"
#include "app/window/interface_link.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_input.h"
#include "tests/app/frontend/ui_fixture.h"

namespace {

using app::input::PointerPhase;
using frontend_test::addPanel;
using frontend_test::addWidget;

class InterfaceInput : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_ = &frontend_test::addCanvas(world_);
    // A 1280x720 window: two thirds of the reference size, window y runs downward.
    router_.mapping().resize(1280, 720);
    app::window::linkInterface(router_, world_);
  }
  engine::ui::Button& addButton(const std::string& name, engine::Vec2 corner, engine::Vec2 offset) {
    engine::GameObject& o = addPanel(world_, *canvas_, name, corner, offset, {400, 200}, {1, 1, 1, 1});
    auto& b = o.addComponent<engine::ui::Button>();
    b.addListener([this, name] { clicks_.push_back(name); });
    return b;
  }
  // A press and release at a window pixel, then the frame that delivers them.
  void clickAt(float x, float y) {
    router_.pointer(PointerPhase::Down, 0, x, y);
    router_.pointer(PointerPhase::Up, 0, x, y);
    frame();
  }
  void frame() {
    app::window::updateInterface(router_, world_);
    world_.tick(1.0 / 60);
  }
  void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    router_.handle(e, world_.input());
    e.type = SDL_KEYUP;
    router_.handle(e, world_.input());
  }
  void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    router_.handle(e, world_.input());
  }

  engine::World world_;
  engine::GameObject* canvas_ = nullptr;
  app::input::InputRouter router_;
  std::vector<std::string> clicks_;
};

TEST_F(InterfaceInput, ClickAtAWindowPointReachesTheButtonThere) {
  // "Beli" spans canvas x 100..500, y 780..980 (top left); "Tutup" x 1420..1820, y 100..300.
  addButton("Beli", {0, 1}, {100, -100});
  addButton("Tutup", {1, 0}, {-100, 100});
  clickAt(200, 133);  // canvas (300, 880)
  EXPECT_EQ(clicks_, std::vector<std::string>{"Beli"});
  clickAt(1080, 587);  // canvas (1620, 200)
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Beli", "Tutup"}));
  clickAt(640, 360);  // the middle: nothing there
  clickAt(200, 587);  // where "Beli" would be if y were not flipped
  EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(InterfaceInput, ThePressWaitsForTheNextFrameAndAMovedReleaseDoesNotClick) {
  addButton("Beli", {0, 1}, {100, -100});
  router_.pointer(PointerPhase::Down, 0, 200, 133);
  router_.pointer(PointerPhase::Up, 0, 200, 133);
  EXPECT_TRUE(clicks_.empty());  // not inside some other handler's call
  frame();
  EXPECT_EQ(clicks_.size(), 1u);
  router_.pointer(PointerPhase::Down, 0, 200, 133);
  router_.pointer(PointerPhase::Move, 0, 900, 400);
  router_.pointer(PointerPhase::Up, 0, 900, 400);
  frame();
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(InterfaceInput, DragOnTheStickYieldsItsAxes) {
  // A stick of radius 150 centred on canvas (250, 250): window (166.7, 553.3).
  engine::GameObject& stickObject = addPanel(world_, *canvas_, "Joystick", {0, 0}, {100, 100},
                                             {300, 300}, {1, 1, 1, 0.4f});
  auto& stick = stickObject.addComponent<engine::ui::Joystick>();
  engine::Input& input = world_.input();
  router_.pointer(PointerPhase::Down, 1, 166.667f, 553.333f);
  router_.pointer(PointerPhase::Move, 1, 216.667f, 553.333f);  // canvas x + 75: half right
  frame();
  EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-3f);
  EXPECT_NEAR(stick.vertical(), 0, 1e-3f);
  router_.pointer(PointerPhase::Move, 1, 166.667f, 353.333f);  // canvas y + 300: far up
  frame();
  EXPECT_NEAR(stick.horizontal(), 0, 1e-3f);
  EXPECT_NEAR(stick.vertical(), 1, 1e-3f);
  // The stick never turns the view: the drag started on a widget.
  router_.applyAxes(input, 1.0f / 60);
  EXPECT_EQ(input.axis("Look X"), 0);
  router_.pointer(PointerPhase::Up, 1, 166.667f, 353.333f);
  frame();
  EXPECT_EQ(stick.direction(), (engine::Vec2{0, 0}));
}

TEST_F(InterfaceInput, FocusLossCancelsAPressWithoutClicking) {
  addButton("Beli", {0, 1}, {100, -100});
  router_.pointer(PointerPhase::Down, 0, 200, 133);
  router_.releaseAll(world_.input());
  frame();
  router_.pointer(PointerPhase::Up, 0, 200, 133);  // the late release is ignored
  frame();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(InterfaceInput, TypingGoesIntoTheFocusedFieldUntilEnter) {
  engine::GameObject& o = addPanel(world_, *canvas_, "NamaToko", {0.5f, 0.5f}, {0, 0}, {600, 100},
                                   {1, 1, 1, 1});
  auto& field = o.addComponent<engine::ui::InputField>();
  std::vector<std::string> ended;
  field.addEndEditListener([&](const std::string& t) { ended.push_back(t); });
  type("x");  // nothing focused yet: dropped
  frame();
  clickAt(640, 360);
  ASSERT_TRUE(field.focused());
  type("Bengkel ");
  type("Jaya\xC3\xA9");
  key(SDLK_BACKSPACE);
  frame();
  EXPECT_EQ(field.text, "Bengkel Jaya");
  key(SDLK_RETURN);
  frame();
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, std::vector<std::string>{"Bengkel Jaya"});
}

TEST_F(InterfaceInput, CanvasSizeFollowsTheWindowShape) {
  router_.mapping().resize(2160, 1080);
  frame();
  EXPECT_NEAR(world_.system<engine::ui::PointerInput>().canvasSize().x, 2036.47f, 0.05f);
  EXPECT_NEAR(world_.system<engine::ui::PointerInput>().canvasSize().y, 1018.23f, 0.05f);
}

}  // namespace
