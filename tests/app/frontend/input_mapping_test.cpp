// Window pixels to canvas coordinates, keys and sticks to axes, drags to "Look X".
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "app/input/canvas_mapping.h"
#include "app/input/input_router.h"
#include "app/input/key_axes.h"
#include "app/input/key_names.h"
#include "app/input/look_area.h"
#include "engine/core/input.h"

namespace {

using app::input::AxisKey;
using app::input::CanvasMapping;
using app::input::PointerPhase;

// Window pixels have their origin top left and +y down; the canvas has its origin bottom
// left and +y up.
TEST(CanvasMapping, WindowPixelsLandOnReferenceCoordinates) {
  const struct {
    int w, h;
    float px, py;      // a window pixel
    float cx, cy;      // where it lands on the canvas
    float canvasW, canvasH;
  } cases[] = {
      {1920, 1080, 960, 540, 960, 540, 1920, 1080},
      {1920, 1080, 100, 0, 100, 1080, 1920, 1080},
      {1280, 720, 640, 180, 960, 810, 1920, 1080},
      {640, 360, 0, 360, 0, 0, 1920, 1080},
      // 4:3 and 2:1 windows: the same scale in both directions, more or less canvas width.
      {1440, 1080, 1440, 0, 1662.77f, 1247.08f, 1662.77f, 1247.08f},
      {2160, 1080, 1080, 540, 1018.23f, 509.12f, 2036.47f, 1018.23f},
  };
  for (const auto& c : cases) {
    CanvasMapping m(c.w, c.h);
    engine::Vec2 p = m.toCanvas(c.px, c.py);
    EXPECT_NEAR(p.x, c.cx, 0.05f) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.cy, 0.05f) << c.w << "x" << c.h;
    EXPECT_NEAR(m.canvasSize().x, c.canvasW, 0.05f);
    EXPECT_NEAR(m.canvasSize().y, c.canvasH, 0.05f);
    engine::Vec2 back = m.toWindow(p);
    EXPECT_NEAR(back.x, c.px, 0.01f);
    EXPECT_NEAR(back.y, c.py, 0.01f);
  }
}

TEST(CanvasMapping, MinimisedWindowKeepsTheLastScale) {
  CanvasMapping m(1280, 720);
  m.resize(0, 0);
  EXPECT_NEAR(m.scale(), 2.0f / 3, 1e-6f);
}

TEST(KeyNames, ReadableLowerCaseNames) {
  EXPECT_EQ(app::input::keyName(SDLK_a), "a");
  EXPECT_EQ(app::input::keyName(SDLK_LEFT), "left");
  EXPECT_EQ(app::input::keyName(SDLK_SPACE), "space");
  EXPECT_EQ(app::input::keyName(SDLK_RETURN), "return");
  EXPECT_EQ(app::input::keyName(SDLK_LSHIFT), "left shift");
  EXPECT_EQ(app::input::keyName(SDLK_F11), "f11");
}

TEST(KeyAxes, MovementKeysDriveHorizontalAndVertical) {
  const struct {
    std::vector<const char*> held;
    float h, v;
  } cases[] = {
      {{}, 0, 0},         {{"d"}, 1, 0},        {{"left"}, -1, 0},
      {{"w", "a"}, -1, 1}, {{"s"}, 0, -1},      {{"up", "down"}, 0, 0},
      {{"a", "right"}, 0, 0}, {{"q", "space"}, 0, 0},
  };
  for (const auto& c : cases) {
    app::input::KeyAxes keys;
    for (const char* k : c.held) keys.setKey(app::input::axisKeyFor(k), true);
    engine::Input input;
    keys.apply(input, 0);
    EXPECT_EQ(input.axis("Horizontal"), c.h) << c.held.size();
    EXPECT_EQ(input.axis("Vertical"), c.v) << c.held.size();
  }
}

TEST(KeyAxes, ReleasingAndLosingFocusStopTheMovement) {
  app::input::KeyAxes keys;
  keys.setKey(AxisKey::Right, true);
  keys.setKey(AxisKey::Right, true);  // key repeat
  keys.setKey(AxisKey::Right, false);
  EXPECT_EQ(keys.keyHorizontal(), 0);
  keys.setKey(AxisKey::Up, true);
  keys.releaseAll();
  EXPECT_EQ(keys.keyVertical(), 0);
}

TEST(KeyAxes, TheStrongerOfKeysAndStickWins) {
  app::input::KeyAxes keys;
  engine::Input input;
  keys.setStick(0.4f, -0.7f, 0.5f);
  keys.apply(input, 0);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.4f);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), -0.7f);
  EXPECT_FLOAT_EQ(input.axis("Look X"), 0.5f);
  keys.setKey(AxisKey::Left, true);
  keys.apply(input, -0.9f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(input.axis("Look X"), -0.9f);
}

TEST(KeyAxes, AnAxisHeldByAScriptSurvivesIdleKeysUntilTheScriptChangesIt) {
  app::input::KeyAxes keys;
  engine::Input input;
  keys.apply(input, 0);
  input.setAxis("Vertical", 1);  // a scenario's "axis Vertical 1", held until changed
  for (int frame = 0; frame < 3; ++frame) {
    keys.apply(input, 0);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
  }
  keys.setKey(AxisKey::Down, true);
  keys.apply(input, 0);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), -1) << "pushed as far, the key wins";
  keys.setKey(AxisKey::Down, false);
  input.setAxis("Vertical", 0);  // the script lets go
  keys.apply(input, 0);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
  keys.setKey(AxisKey::Up, true);
  keys.apply(input, 0);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
}

TEST(KeyAxes, KeepsALookValueTheInterfaceWroteAndDropsItsOwnOldOne) {
  app::input::KeyAxes keys;
  engine::Input input;
  keys.apply(input, 0.3f);
  keys.apply(input, 0);
  EXPECT_EQ(input.axis("Look X"), 0);  // its own value does not linger
  input.setAxis("Look X", -0.8f);      // a touch-look widget's drag this frame
  keys.apply(input, 0.2f);
  EXPECT_FLOAT_EQ(input.axis("Look X"), -0.8f);
  keys.apply(input, 0);
  EXPECT_EQ(input.axis("Look X"), 0);
}

TEST(KeyAxes, StickDeadZoneAndFullTravel) {
  EXPECT_EQ(app::input::stickValue(0), 0);
  EXPECT_EQ(app::input::stickValue(6000), 0);  // resting sticks drift a little
  EXPECT_FLOAT_EQ(app::input::stickValue(32767), 1);
  EXPECT_FLOAT_EQ(app::input::stickValue(-32768), -1);
  EXPECT_NEAR(app::input::stickValue(19660), 0.5f, 0.01f);
}

TEST(LookArea, DragSpeedGivesLookX) {
  app::input::LookArea look;
  look.begin(1, {1500, 500});
  look.move(1, {1515, 500});  // 15 units in a 60 Hz frame: 900 units per second
  EXPECT_NEAR(look.takeLookX(1.0f / 60), 1, 1e-4f);
  look.move(1, {1510, 520});
  EXPECT_NEAR(look.takeLookX(1.0f / 60), -5 * 60.0f / app::input::LookArea::kFullSpeed, 1e-4f);
  EXPECT_EQ(look.takeLookX(1.0f / 60), 0);  // finger held still
  look.move(1, {1000, 500});
  EXPECT_EQ(look.takeLookX(1.0f / 60), -1);
  // A second finger neither steals nor adds to the drag.
  look.begin(2, {1600, 500});
  look.move(2, {1700, 500});
  EXPECT_EQ(look.takeLookX(1.0f / 60), 0);
  look.end(1);
  look.move(1, {1200, 500});
  EXPECT_EQ(look.takeLookX(1.0f / 60), 0);
}

// The interface sink as the window wires it: records what reached the interface and takes
// pointers that go down inside a rectangle (a button).
struct RecordingInterface {
  struct Event {
    PointerPhase phase;
    int64_t id;
    engine::Vec2 at;
  };
  std::vector<Event> events;
  app::input::PointerSink sink() {
    return [this](PointerPhase phase, int64_t id, engine::Vec2 p) {
      events.push_back({phase, id, p});
      return phase != PointerPhase::Down || (p.x >= 100 && p.x <= 300 && p.y >= 100 && p.y <= 200);
    };
  }
};

TEST(InputRouter, PointerReachesTheInterfaceInCanvasCoordinates) {
  app::input::InputRouter router;
  RecordingInterface ui;
  router.setPointerSink(ui.sink());
  router.mapping().resize(640, 360);  // a third of the reference size
  router.pointer(PointerPhase::Down, 0, 70, 310);
  router.pointer(PointerPhase::Move, 0, 80, 300);
  router.pointer(PointerPhase::Up, 0, 80, 300);
  ASSERT_EQ(ui.events.size(), 3u);
  EXPECT_EQ(ui.events[0].phase, PointerPhase::Down);
  EXPECT_NEAR(ui.events[0].at.x, 210, 1e-3f);
  EXPECT_NEAR(ui.events[0].at.y, 150, 1e-3f);
  EXPECT_EQ(ui.events[2].phase, PointerPhase::Up);
  EXPECT_NEAR(ui.events[2].at.x, 240, 1e-3f);
  EXPECT_NEAR(ui.events[2].at.y, 180, 1e-3f);
}

TEST(InputRouter, DragsTheInterfaceLeavesOnTheRightTurnTheView) {
  app::input::InputRouter router;
  RecordingInterface ui;
  router.setPointerSink(ui.sink());
  router.mapping().resize(1920, 1080);
  engine::Input input;
  // Right half, no widget: a look drag (the interface still hears it, to end its press).
  router.pointer(PointerPhase::Down, 3, 1500, 600);
  router.pointer(PointerPhase::Move, 3, 1509, 600);
  router.applyAxes(input, 1.0f / 60);
  EXPECT_NEAR(input.axis("Look X"), 0.6f, 1e-4f);
  EXPECT_EQ(ui.events.size(), 2u);
  router.pointer(PointerPhase::Up, 3, 1509, 600);
  // Left half, no widget: nothing turns.
  router.pointer(PointerPhase::Down, 4, 500, 600);
  router.pointer(PointerPhase::Move, 4, 560, 600);
  router.applyAxes(input, 1.0f / 60);
  EXPECT_EQ(input.axis("Look X"), 0);
  router.pointer(PointerPhase::Up, 4, 560, 600);
  // Mouse moves with no button down go nowhere.
  size_t heard = ui.events.size();
  router.pointer(PointerPhase::Move, 0, 1600, 600);
  EXPECT_EQ(ui.events.size(), heard);
}

TEST(InputRouter, LosingFocusLetsGoOfKeysAndPointers) {
  app::input::InputRouter router;
  RecordingInterface ui;
  router.setPointerSink(ui.sink());
  router.mapping().resize(1920, 1080);
  engine::Input input;
  router.keyAxes().setKey(AxisKey::Up, true);
  router.pointer(PointerPhase::Down, 0, 150, 930);  // on the button
  router.releaseAll(input);
  ASSERT_EQ(ui.events.size(), 2u);
  EXPECT_EQ(ui.events[1].phase, PointerPhase::Cancel);
  router.applyAxes(input, 1.0f / 60);
  EXPECT_EQ(input.axis("Vertical"), 0);
}

TEST(InputRouter, PadButtonsHoldTheRidersKeysUntilLetGo) {
  app::input::InputRouter router;
  engine::Input input;
  auto pad = [&](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    router.handle(e, input);
    input.beginFrame();  // presses count from the next frame, as keys do
  };
  const struct {
    Uint8 button;
    const char* key;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, "space"},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "left shift"},
               {SDL_CONTROLLER_BUTTON_Y, "page up"},
               {SDL_CONTROLLER_BUTTON_X, "page down"}};
  for (const auto& c : cases) {
    pad(SDL_CONTROLLERBUTTONDOWN, c.button);
    EXPECT_TRUE(input.key(c.key)) << c.key;
    pad(SDL_CONTROLLERBUTTONUP, c.button);
    EXPECT_FALSE(input.key(c.key)) << c.key;
  }
  // A held button is let go with the rest when the window loses focus.
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  router.releaseAll(input);
  EXPECT_FALSE(input.key("space"));
  // Buttons with no meaning press nothing.
  pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(input.key("space"));
}

}  // namespace
