// A press and release reaches the topmost clickable widget under the pointer through its
// listeners; hidden, shrunk, switched-off and pass-through widgets are passed over.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "ui_fixture.h"

namespace {

using engine::ui::Button;
using engine::ui::CanvasGroup;
using uitest::UiFixture;
using uitest::Vec2;
using uitest::Vec3;
using uitest::GameObject;

using Clicks = std::vector<std::string>;

// Places buttons on a canvas, taps or drags at canvas points and compares the names their
// listeners push into the fixture's clicks list. The list keeps order, so it shows both which
// button was called and when. Targets depend on draw order, sort order, canvas groups and raycast
// flags, which are read afresh at each tap, so a test can change one and tap again. Other tests
// call click() directly or remove a button during a press.
TEST_F(UiFixture, ClickReachesTheTopmostButtonOnly) {
  button("Back", {500, 500});
  button("Front", {550, 500});  // later sibling: drawn above, overlapping 450..600
  pointer().tap({560, 500});
  pointer().tap({420, 500});  // only under Back
  pointer().tap({1500, 900});  // nothing there
  EXPECT_EQ(clicks, (Clicks{"Front", "Back"}));
}

// One way to make the front button miss the pointer; change is applied to it before the tap.
struct PassOver {
  const char* name;
  std::function<void(Button& front)> change;
};

class ClickPassesOver : public UiFixture, public ::testing::WithParamInterface<PassOver> {};

TEST_P(ClickPassesOver, TheFrontButtonWhenItCannotTakeThePointer) {
  // Both buttons share one rectangle and Front comes later, so without the change Front would get
  // the click. Hearing only Back shows that Front was skipped and did not swallow the tap.
  button("Back", {500, 500});
  Button& front = button("Front", {500, 500});
  GetParam().change(front);
  pointer().tap({500, 500});
  // The generated test names are bare indices, so the case name is printed on failure. The case
  // names contain spaces, which GoogleTest doesn't allow in test names.
  EXPECT_EQ(clicks, Clicks{"Back"}) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickPassesOver,
    ::testing::Values(
        PassOver{"inactive", [](Button& b) { b.gameObject().setActive(false); }},
        PassOver{"scaled to zero", [](Button& b) { b.transform().setLocalScale({0, 0, 0}); }},
        PassOver{"not interactable", [](Button& b) { b.interactable = false; }},
        PassOver{"group lets raycasts through",
                 [](Button& b) { b.gameObject().addComponent<CanvasGroup>().blocksRaycasts = false; }},
        PassOver{"group not interactable",
                 [](Button& b) { b.gameObject().addComponent<CanvasGroup>().interactable = false; }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UiFixture, AGroupOnAParentAffectsTheButtonsBelowIt) {
  button("Back", {500, 500});
  auto& panel = widget("Panel", {500, 500}, {400, 400});
  button("Inner", {0, 0}, {200, 100}, &panel);
  auto& group = panel.addComponent<CanvasGroup>();
  // The group sits on the parent, yet Inner lets the pointer through to Back. Setting the flag
  // again brings Inner back on top.
  group.blocksRaycasts = false;
  pointer().tap({500, 500});
  group.blocksRaycasts = true;
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, (Clicks{"Back", "Inner"}));
}

TEST_F(UiFixture, APanelImageBlocksTheButtonsBehindIt) {
  button("Buy", {500, 500});
  auto& panel = widget("NotEnoughMoney", {500, 500}, {800, 600});
  // The image has no click handler, but as a raycast target it still stops the tap. This differs
  // from a button that isn't interactable, which is passed over together with its image.
  panel.addComponent<engine::ui::Image>();
  pointer().tap({500, 500});
  EXPECT_TRUE(clicks.empty());
  panel.getComponent<engine::ui::Image>()->raycastTarget = false;
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, Clicks{"Buy"});
}

TEST_F(UiFixture, ALabelOnTheButtonHandsTheClickToTheButton) {
  Button& b = button("Race", {500, 500});
  auto& label = widget("Label", {0, 0}, {200, 100}, &b.gameObject());
  auto& text = label.addComponent<engine::ui::Text>();
  // Makes the label itself the topmost hit, so that the click has to climb from it to the parent
  // button.
  text.raycastTarget = true;
  text.text = "Balapan";
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, Clicks{"Race"});
  EXPECT_EQ(b.label(), &text);
}

TEST_F(UiFixture, AHigherSortOrderCanvasIsOnTopWhateverItsSceneOrder) {
  auto& overlay = world.createObject("Overlay");
  overlay.addComponent<engine::ui::Canvas>().sortOrder = 5;
  // Without a parent, button() hangs it on the fixture's canvas, anchored at the bottom-left.
  button("OverlayButton", {500, 500}, {200, 100}, nullptr);
  // The fixture hangs buttons on the first canvas; move this one under the overlay.
  world.find("Canvas/OverlayButton")->setParent(&overlay, false);
  world.find("Overlay/OverlayButton")->getComponent<engine::ui::Widget>()->setAnchor({0, 0});
  auto& late = world.createObject("Late");
  late.addComponent<engine::ui::Canvas>();
  auto& b = world.createObject("LateButton", &late);
  // Built by hand because button() sets the bottom-left anchor only when it gets no parent, and
  // this one needs both.
  b.addComponent<engine::ui::Widget>().setAnchor({0, 0});
  b.transform().setLocalPosition({500, 500, 0});
  b.addComponent<engine::ui::Image>();
  b.addComponent<Button>().addListener([this] { clicks.push_back("LateButton"); });
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, Clicks{"OverlayButton"});
  // Now below the late canvas, whose sort order was left at its default.
  overlay.getComponent<engine::ui::Canvas>()->sortOrder = -1;
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, (Clicks{"OverlayButton", "LateButton"}));
}

TEST_F(UiFixture, ReleasingOverAnotherButtonClicksNeither) {
  button("A", {300, 300});
  button("B", {900, 300});
  pointer().pointerDown(0, {300, 300});
  pointer().pointerMove(0, {900, 300});
  // A click needs the press and the release on the same button: A spans x 200 to 400 and B 800 to
  // 1000.
  pointer().pointerUp(0, {900, 300});
  EXPECT_TRUE(clicks.empty());
  // Sliding around on the same button still clicks it.
  pointer().drag({250, 300}, {350, 320});
  EXPECT_EQ(clicks, Clicks{"A"});
}

TEST_F(UiFixture, TwoFingersPressTwoButtonsIndependently) {
  button("Left", {300, 300});
  button("Right", {900, 300});
  pointer().pointerDown(1, {300, 300});
  pointer().pointerDown(2, {900, 300});
  pointer().pointerUp(2, {900, 300});
  pointer().pointerUp(1, {300, 300});
  // Clicks come in order of release, not of press, and each pointer id keeps its own pressed
  // button.
  EXPECT_EQ(clicks, (Clicks{"Right", "Left"}));
}

TEST_F(UiFixture, ListenersRunInOrderAndCanBeRemovedById) {
  Button& b = button("B", {500, 500});  // the fixture's listener is first
  int second = b.addListener([this] { clicks.push_back("second"); });
  b.addListener([this] { clicks.push_back("third"); });
  EXPECT_TRUE(b.click());
  EXPECT_TRUE(b.removeListener(second));
  // An id works once; removing it again reports false and leaves the other listeners alone.
  EXPECT_FALSE(b.removeListener(second));
  b.click();
  // The first click adds three entries and the second two, with the order of the rest kept after
  // the removal.
  EXPECT_EQ(clicks, (Clicks{"B", "second", "third", "B", "third"}));
  b.removeAllListeners();
  b.click();
  EXPECT_EQ(clicks.size(), 5u);
}

TEST_F(UiFixture, AFailingListenerIsLoggedAndTheOthersStillRun) {
  // Has to exist before the tap, so that the error is captured.
  engine::LogCapture log;
  Button& b = button("B", {500, 500});
  b.addListener([] { throw engine::Failure("index 3 outside a list of 2"); });
  b.addListener([this] { clicks.push_back("after"); });
  pointer().tap({500, 500});
  // The exception is caught around the single listener, so it neither stops the next one nor
  // reaches the caller of tap().
  EXPECT_EQ(clicks, (Clicks{"B", "after"}));
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            std::vector<std::string>{"Button.OnClick: index 3 outside a list of 2"});
}

TEST_F(UiFixture, ScriptedClickHonoursInteractableAndActive) {
  Button& b = button("B", {500, 500});
  b.interactable = false;
  // A refused click returns false and runs no listener, so only the last call adds an entry.
  EXPECT_FALSE(b.click());
  b.interactable = true;
  b.gameObject().setActive(false);
  EXPECT_FALSE(b.click());
  b.gameObject().setActive(true);
  EXPECT_TRUE(b.click());
  EXPECT_EQ(clicks, Clicks{"B"});
}

TEST_F(UiFixture, AButtonRemovedBetweenPressAndReleaseIsNotCalled) {
  Button& b = button("B", {500, 500});
  pointer().pointerDown(0, {500, 500});
  world.destroy(b.gameObject());
  // Lets a frame pass so that the release finds the button gone. The reference b must not be used
  // from here on.
  world.tick(1.0 / 60);
  pointer().pointerUp(0, {500, 500});
  EXPECT_TRUE(clicks.empty());
}

}  // namespace

namespace {

TEST_F(UiFixture, AClickThatLoadsAnotherSceneAtOnceEndsCleanly) {
  world.registerScene("Track", [](engine::World& w) { w.createObject("Track"); });
  Button& race = button("Race", {500, 500});
  // The scene is replaced while the button's listeners are still being run. The button goes with
  // it, so the listener after this one is not called.
  race.addListener([this] { world.loadScene("Track"); });
  race.addListener([this] { clicks.push_back("after the load"); });
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, Clicks{"Race"});
  EXPECT_NE(world.find("Track"), nullptr);
  // The old canvas is gone, so the fixture's canvas pointers and the race reference are no longer
  // valid here.
  EXPECT_EQ(world.find("Canvas"), nullptr);
}

}  // namespace
