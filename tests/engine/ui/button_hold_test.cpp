// Holding a button: press listeners when a pointer goes down on it, release listeners when
// that pointer comes up anywhere, and a release when the held button goes away.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/scene_loader.h"
#include "ui_fixture.h"

namespace {

using engine::ui::Button;
using uitest::UiFixture;

using Events = std::vector<std::string>;

// Simulated pointers press buttons, and the listeners added by holdable write "name down" and
// "name up" into one shared event list, so the tests can check the order across buttons as well as
// the count. A hold belongs to the pointer that began it and ends when that pointer comes up, or
// when the button is disabled, hidden or removed. Clicks are recorded apart from holds. The last
// test reaches the same press and release through bindings in a scene file.
class Hold : public UiFixture {
 protected:
  Events events;
  Button& holdable(const std::string& name, engine::Vec2 at) {
    Button& b = button(name, at);
    b.addPressListener([this, name] { events.push_back(name + " down"); });
    b.addReleaseListener([this, name] { events.push_back(name + " up"); });
    return b;
  }
};

TEST_F(Hold, PressAndReleaseComeWithThePointerWhereverItIsReleased) {
  Button& gas = holdable("Gas", {500, 500});
  pointer().pointerDown(1, {500, 500});
  EXPECT_TRUE(gas.isHeld());
  pointer().pointerMove(1, {1500, 900});  // slid off the button: still held
  EXPECT_TRUE(gas.isHeld());
  pointer().pointerUp(1, {1500, 900});
  EXPECT_FALSE(gas.isHeld());
  EXPECT_EQ(events, (Events{"Gas down", "Gas up"}));
  EXPECT_TRUE(clicks.empty());  // released elsewhere: no click
  pointer().tap({500, 500});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Gas"}));
}

TEST_F(Hold, TwoFingersHoldTwoButtonsAtOnce) {
  Button& gas = holdable("Gas", {500, 500});
  Button& left = holdable("Kiri", {1200, 500});
  pointer().pointerDown(1, {500, 500});
  pointer().pointerDown(2, {1200, 500});
  EXPECT_TRUE(gas.isHeld());
  EXPECT_TRUE(left.isHeld());
  // Only the second finger lifts, so only its button lets go; the first hold is untouched.
  pointer().pointerUp(2, {1200, 500});
  EXPECT_TRUE(gas.isHeld());
  EXPECT_FALSE(left.isHeld());
  EXPECT_EQ(events, (Events{"Gas down", "Kiri down", "Kiri up"}));
}

TEST_F(Hold, AHeldButtonSwitchedOffOrHiddenIsReleasedOnce) {
  Button& gas = holdable("Gas", {500, 500});
  Button& brake = holdable("Rem", {1200, 500});
  pointer().pointerDown(1, {500, 500});
  pointer().pointerDown(2, {1200, 500});
  // Disabling the component and hiding its object both release at once, in the order they are done
  // here, before either finger lifts.
  gas.setEnabled(false);
  brake.gameObject().setActive(false);
  EXPECT_FALSE(gas.isHeld());
  EXPECT_FALSE(brake.isHeld());
  // The holds are already over, so these late releases must not add a second "up".
  pointer().pointerUp(1, {500, 500});
  pointer().pointerUp(2, {1200, 500});
  EXPECT_EQ(events, (Events{"Gas down", "Rem down", "Gas up", "Rem up"}));
}

TEST_F(Hold, AHeldButtonRemovedLetsGoWithoutCallingItsListeners) {
  Button& gas = holdable("Gas", {500, 500});
  pointer().pointerDown(1, {500, 500});
  world.destroy(gas.gameObject());
  // Destroying takes effect at the end of a frame, so one frame runs before the finger lifts. From
  // here on the reference to the button must not be used.
  world.runFrames(1, 0.02);
  pointer().pointerUp(1, {500, 500});
  EXPECT_EQ(events, (Events{"Gas down"}));
}

TEST_F(Hold, ANonInteractableButtonCannotBeHeldAndPressTwiceIsOneHold) {
  Button& gas = holdable("Gas", {500, 500});
  gas.interactable = false;
  // A refused press returns false and calls no listener, which is why the list below starts with
  // the later, accepted press.
  EXPECT_FALSE(gas.press());
  gas.interactable = true;
  EXPECT_TRUE(gas.press());
  EXPECT_FALSE(gas.press());
  EXPECT_TRUE(gas.release());
  EXPECT_FALSE(gas.release());
  EXPECT_EQ(events, (Events{"Gas down", "Gas up"}));
  int id = gas.addPressListener([this] { events.push_back("extra"); });
  EXPECT_TRUE(gas.removePressListener(id));
  // An id that was never handed out is reported as not removed.
  EXPECT_FALSE(gas.removeReleaseListener(99));
}

// A component the scene's hold bindings call.
class Throttle : public engine::Behaviour<Throttle> {
 public:
  // Goes up on press and down on release, so a binding called twice or missed leaves a value other
  // than 1 or 0.
  int held = 0;
  void Tekan() { ++held; }
  void Lepas() { --held; }
};

}  // namespace

#include "engine/scene/fields.h"

// Ties the class to the name scene files use for it. The operation names below must match the
// "operation" strings in the bindings exactly.
RODADUA_COMPONENT(Throttle, "HoldTestThrottle") {
  f.operation("Tekan", &Throttle::Tekan);
  f.operation("Lepas", &Throttle::Lepas);
}

namespace {

TEST(HoldSceneFields, SceneFilesBindPressAndRelease) {
  std::map<std::string, std::string> files;
  files["Ride.json"] = R"({"objects": [
    {"name": "Motor", "components": {"HoldTestThrottle": {}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Gas", "components": {"Widget": {"size": [200, 200]}, "Image": {}, "Button": {
        "onPress": [{"object": "Motor", "component": "HoldTestThrottle", "operation": "Tekan"}],
        "onRelease": [{"object": "Motor", "component": "HoldTestThrottle", "operation": "Lepas"}]}}}]}
  ]})";
  engine::scene::SceneLoader loader(
      [files](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        // No value tells the loader that the file does not exist.
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      {"Ride"});
  engine::World world;
  // An empty string means the scene loaded. The ASSERT stops here otherwise, before find is used
  // to reach an object that may not be there.
  ASSERT_EQ(loader.tryLoad(world, "Ride"), "");
  auto* throttle = world.find("Motor")->getComponent<Throttle>();
  auto& pointer = world.system<engine::ui::PointerInput>();
  // Gas is given a size but no position in the scene, and this point has to fall on it for the
  // press to count.
  pointer.pointerDown(0, {960, 540});
  EXPECT_EQ(throttle->held, 1);
  pointer.pointerUp(0, {960, 540});
  EXPECT_EQ(throttle->held, 0);
}

}  // namespace
