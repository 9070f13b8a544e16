// Drags: the on-screen stick, drag handlers, the look area and the slider.
#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace {

using engine::ui::Joystick;
using engine::ui::PointerEvent;
using uitest::UiFixture;
using uitest::Vec2;
using uitest::Vec3;
using uitest::GameObject;

// Drives widgets through PointerInput with presses, moves and releases at canvas points, then
// checks what they make of them: stick axes, recorded drag events, a look axis or slider values.
// The stick tests share the scene built in the fixture's constructor, while the others build their
// own widgets. A press picks the widget, and later moves of the same pointer id go on reaching it
// outside its rectangle, so the order of pointer calls matters. The look area also depends on
// world ticks, because its axis is sampled once a frame.
class StickFixture : public UiFixture {
 protected:
  StickFixture() {
    // A 200 px stick whose centre is at (200, 200), with a knob child.
    stickObject = &widget("Joystick", {200, 200}, {200, 200});
    stickObject->addComponent<engine::ui::Image>();
    stick = &stickObject->addComponent<Joystick>();
    // The knob is not handed to the stick here, yet the tests expect it to move, so the stick has
    // to find it by itself.
    knob = &widget("Handle", {0, 0}, {80, 80}, stickObject);
  }
  GameObject* stickObject;
  Joystick* stick;
  GameObject* knob;
};

// An axis is the offset from the centre divided by the 100 px radius, so 50 px right gives 0.5. At
// (600, 600) the offset is 4 radii each way and is cut to length 1 along its own direction, giving
// 0.7071 twice. Clamping each axis alone would give 1 and 1.
TEST_F(StickFixture, DragGivesAxesInsideTheUnitCircleAndReleaseReturnsToZero) {
  pointer().pointerDown(0, {200, 200});
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  pointer().pointerMove(0, {250, 200});  // half the radius right
  EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->vertical(), 0);
  pointer().pointerMove(0, {200, 100});  // full radius down
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  EXPECT_FLOAT_EQ(stick->vertical(), -1);
  pointer().pointerMove(0, {600, 600});  // far off up-right: clamped to length 1
  EXPECT_NEAR(stick->horizontal(), 0.70710678f, 1e-5);
  EXPECT_NEAR(stick->vertical(), 0.70710678f, 1e-5);
  // The knob follows the clamped axes, not the finger: 0.7071 * 100 px.
  EXPECT_NEAR(knob->transform().localPosition().x, 70.710678f, 1e-3);
  EXPECT_TRUE(stick->held());
  pointer().pointerUp(0, {600, 600});
  EXPECT_EQ(stick->horizontal(), 0);
  EXPECT_EQ(stick->vertical(), 0);
  EXPECT_EQ(knob->transform().localPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(stick->held());
}

TEST_F(StickFixture, HandleRangeDeadZoneAndAxisOptions) {
  stick->handleRange = 0.5f;
  stick->deadZone = 0.2f;
  stick->axes = engine::ui::JoystickAxes::Horizontal;
  // The press counts by itself, without a move. The offset (0.15, 0.6) is 0.62 long, so a dead
  // zone tested on the whole of it would let 0.15 through; the vertical part has to be dropped
  // first.
  pointer().pointerDown(0, {215, 260});  // 0.15 right (inside the dead zone), 0.6 up
  EXPECT_EQ(stick->horizontal(), 0);
  EXPECT_EQ(stick->vertical(), 0);
  // The offset is (1, 0.9). Dropping the vertical part before clamping leaves 1, whereas clamping
  // first would give 0.74.
  pointer().pointerMove(0, {300, 290});
  EXPECT_FLOAT_EQ(stick->horizontal(), 1);
  EXPECT_EQ(stick->vertical(), 0);
  // Only the knob's travel is scaled by handleRange: 1 * 100 px * 0.5, while the axis still
  // reaches 1.
  EXPECT_FLOAT_EQ(knob->transform().localPosition().x, 50);
  pointer().pointerCancel(0);
  EXPECT_EQ(stick->horizontal(), 0);
}

TEST_F(StickFixture, ASecondFingerElsewhereLeavesTheStickAlone) {
  pointer().pointerDown(0, {200, 200});
  pointer().pointerMove(0, {300, 200});
  pointer().pointerDown(1, {1500, 500});
  pointer().pointerMove(1, {1600, 500});
  pointer().pointerUp(1, {1600, 500});
  EXPECT_FLOAT_EQ(stick->horizontal(), 1);
}

// The scale is about the centre, so the stick stays at (200, 200). The 100 px on screen are 50 px
// in the stick's own units, half of its unscaled radius.
TEST_F(StickFixture, AScaledStickMeasuresItsRadiusOnScreen) {
  stickObject->transform().setLocalScale({2, 2, 1});
  pointer().pointerDown(0, {200, 200});
  pointer().pointerMove(0, {300, 200});  // half of the 200 px on-screen radius
  EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f);
}

// Records the drag events it gets.
class DragRecorder : public engine::Behaviour<DragRecorder>, public engine::ui::DragHandler {
 public:
  std::vector<std::string> events;
  void onBeginDrag(const PointerEvent& e) override { events.push_back("begin " + at(e)); }
  void onDrag(const PointerEvent& e) override { events.push_back("drag " + at(e)); }
  void onEndDrag(const PointerEvent& e) override { events.push_back("end " + at(e)); }
  // Writes the x position and x delta cut to whole numbers, so vertical movement doesn't show in
  // the events.
  static std::string at(const PointerEvent& e) {
    return std::to_string(int(e.position.x)) + "," + std::to_string(int(e.delta.x));
  }
};

TEST_F(UiFixture, DragEventsStartPastTheThresholdAndEndOnRelease) {
  auto& item = widget("MenuItem", {500, 500}, {100, 100});
  item.addComponent<engine::ui::Image>();
  auto& rec = item.addComponent<DragRecorder>();
  pointer().pointerDown(0, {500, 500});
  pointer().pointerMove(0, {505, 500});  // under the 10 px threshold
  pointer().pointerMove(0, {520, 500});
  pointer().pointerMove(0, {900, 500});  // off the widget: the drag stays with it
  pointer().pointerUp(0, {900, 500});
  // Deltas count from the previous move, not from the press: 520 - 505 = 15. The move that crosses
  // the threshold gives both a begin and a drag, and a release without further movement ends with
  // delta 0.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"begin 520,15", "drag 520,15", "drag 900,380",
                                                  "end 900,0"}));
}

TEST_F(UiFixture, ADragTakenByAParentCancelsTheButtonsClick) {
  auto& list = widget("List", {500, 500}, {400, 400});
  list.addComponent<engine::ui::Image>();
  auto& rec = list.addComponent<DragRecorder>();
  button("Entry", {0, 0}, {200, 100}, &list);
  // Entry covers y 450 to 550, so the release at 540 is still over it. The click is lost to the
  // parent's drag, not to leaving the button.
  pointer().drag({500, 500}, {500, 540});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(rec.events.size(), 6u);  // begin and the first drag share the first move
  // The cancelled click must not outlast its own press.
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, std::vector<std::string>{"Entry"});
}

class Looker : public engine::Behaviour<Looker> {
 public:
  std::vector<float> seen;
  // Runs once per tick, so seen[n] is the axis during tick n.
  void update() override { seen.push_back(world().input().axis("Look X")); }
};

// The axis is the drag speed in px/s over 900, clamped to -1..1. Movement made between two ticks
// shows in the next one and is then used up.
TEST_F(UiFixture, TheLookAreaTurnsDragSpeedIntoAnAxisForTheNextFrame) {
  auto& area = widget("LookArea", {1440, 540}, {960, 1080});
  area.addComponent<engine::ui::TouchLookArea>();
  auto& looker = world.createObject("Camera").addComponent<Looker>();
  const double dt = 1.0 / 60;
  world.tick(dt);
  pointer().pointerDown(0, {1400, 500});
  pointer().pointerMove(0, {1410, 500});  // reaches the threshold: the drag starts
  world.tick(dt);
  pointer().pointerMove(0, {1417.5f, 500});  // 7.5 px in a 1/60 s frame = 450 px/s
  world.tick(dt);
  world.tick(dt);  // finger held still
  pointer().pointerMove(0, {1300, 500});  // a fling to the left, beyond full speed
  world.tick(dt);
  pointer().pointerUp(0, {1300, 500});
  world.tick(dt);
  EXPECT_EQ(looker.seen.size(), 6u);
  EXPECT_EQ(looker.seen[0], 0);
  // The whole 10 px that start the drag count: 600 px/s / 900 = 0.667.
  EXPECT_NEAR(looker.seen[1], 10.0f * 60 / 900, 1e-5);
  EXPECT_NEAR(looker.seen[2], 0.5f, 1e-5);
  EXPECT_EQ(looker.seen[3], 0);
  // From 1417.5 to 1300 is 7050 px/s to the left, about -7.8 before the clamp.
  EXPECT_EQ(looker.seen[4], -1);
  EXPECT_EQ(looker.seen[5], 0);
}

TEST_F(UiFixture, SliderFollowsThePointerAndTellsListenersOfChangesOnly) {
  auto& o = widget("Slider", {500, 500}, {400, 40});
  o.addComponent<engine::ui::Image>();
  auto& s = o.addComponent<engine::ui::Slider>();
  s.minValue = 2;
  s.maxValue = 10;
  s.wholeNumbers = true;
  std::vector<float> heard;
  s.addListener([&](float v) { heard.push_back(v); });
  // The track runs from x 300 to 700, so the press alone gives 2 + 0.25 * 8 = 4. The move to 450
  // gives 2 + 0.375 * 8 = 5.
  pointer().pointerDown(0, {400, 500});  // a quarter along
  pointer().pointerMove(0, {450, 500});
  pointer().pointerMove(0, {2000, 500});  // past the end
  pointer().pointerUp(0, {2000, 500});
  // The slider already stands at 10, so this is silent; -5 is then clamped to 2 and heard.
  s.setValue(10);
  s.setValue(-5);
  EXPECT_EQ(heard, (std::vector<float>{4, 5, 10, 2}));
  // The quiet setter skips the listeners but still rounds to a whole number.
  s.setValueWithoutNotify(6.4f);
  EXPECT_EQ(s.value, 6);
  EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
