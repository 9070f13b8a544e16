// Widgets come out of scene files with their designer fields, and a button's onClick list
// in the file calls the operations it names.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace {

// Holds a whole menu scene as JSON, which the test loads from memory and then inspects and taps.
// The loader turns the text into objects with components, and the test finds them by path and
// compares their fields with the file. Two entries refer to other objects by path: the button's
// onClick list and the stick's handle. The final tap takes the full route from pointer through
// button to the slider's setValue.
const char* kMenu = R"({
  "objects": [{
    "name": "Canvas",
    "components": {"Canvas": {"sortOrder": 2}},
    "children": [
      {"name": "Level", "transform": {"position": [0, -200, 0]},
       "components": {"Widget": {"size": [400, 40]}, "Image": {"color": "#336699"},
                      "Slider": {"minValue": 2, "maxValue": 10, "wholeNumbers": true, "value": 2}}},
      {"name": "Buy", "transform": {"position": [-100, 50, 0], "scale": [2, 2, 1]},
       "components": {"Widget": {"size": [150, 60], "anchorMin": [0.5, 0], "anchorMax": [0.5, 0]},
                      "Image": {"sprite": "button_green"},
                      "Button": {"onClick": [{"object": "Canvas/Level", "component": "Slider",
                                              "operation": "setValue", "args": [6]}]}},
       "children": [{"name": "Label", "components": {"Text": {"text": "Beli 2000",
                     "alignment": "Left", "fontSize": 28, "color": [1, 1, 1, 1]}}}]},
      {"name": "Stick", "components": {"Widget": {"size": [300, 300]},
                                       "Joystick": {"handleRange": 0.5, "axes": "Vertical", "handle": "Canvas/Stick/Knob"}},
       "children": [{"name": "Knob", "components": {"Widget": {}}}]}
    ]
  }]
})";

TEST(UiSceneFields, AMenuLoadsFromAFileAndItsButtonCallsTheNamedOperation) {
  engine::World world;
  std::map<std::string, std::string> files{{"Menu.json", kMenu}};
  // The loader gets its files through this callback instead of from disk, with an empty optional
  // for a path it doesn't know. The scene is called Menu, while the file asked for is Menu.json.
  // The map is captured by reference and must outlive the loader.
  engine::scene::SceneLoader loader(
      [&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
      },
      {"Menu"});
  // Stops the test if loading fails, since the lines below dereference what find() returns.
  ASSERT_EQ(loader.tryLoad(world, "Menu"), "");
  auto* canvas = world.find("Canvas")->getComponent<engine::ui::Canvas>();
  EXPECT_EQ(canvas->sortOrder, 2);
  // The anchor is at (960, 0) and the position moves the centre to (860, 50). Size 150 x 60
  // doubled is 300 x 120, so the rectangle starts 10 px below the canvas.
  auto* buy = world.find("Canvas/Buy");
  // Anchored at the bottom centre, twice the size.
  EXPECT_EQ(engine::ui::canvasRect(*buy), (engine::ui::Rect{{710, -10}, {1010, 110}}));
  EXPECT_EQ(buy->getComponent<engine::ui::Image>()->sprite, "button_green");
  auto* label = buy->getComponent<engine::ui::Button>()->label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Beli 2000");
  EXPECT_EQ(label->alignment, engine::ui::TextAlignment::Left);
  auto* stick = world.find("Canvas/Stick")->getComponent<engine::ui::Joystick>();
  EXPECT_EQ(stick->axes, engine::ui::JoystickAxes::Vertical);
  // The handle's path names a child that comes later in the file than the stick's own fields, so
  // it can be resolved only once that child exists.
  EXPECT_EQ(stick->handle.get(), world.find("Canvas/Stick/Knob"));

  auto* level = world.find("Canvas/Level")->getComponent<engine::ui::Slider>();
  EXPECT_EQ(level->value, 2);
  // Hits the centre of Buy. The slider lies at y 320 to 360, well away from the tap, so the new
  // value can come only from the onClick entry, with 6 as its argument.
  world.system<engine::ui::PointerInput>().tap({860, 50});
  EXPECT_EQ(level->value, 6);
}

}  // namespace
