// The workshop's interface on three screens: a 16:9 window (1280x720), a 20:9 phone
// (2400x1080) and a 4:3 tablet (1024x768), each mapped to canvas space as the front end maps
// it. On the first screen, with the delete-stack button showing, and with every tab of the
// menu open in turn (the claim-code form too), no two controls a finger can hit overlap and
// none hangs off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/canvas_mapping.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"
#include "game/garage/drag_and_drop.h"
#include "game/garage/drag_ui_item.h"
#include "game/garage/tab_button_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kMenu = "MenuCanvas/MenuSlot/MenuTabs";

struct Screen {
  const char* name;
  int width, height;
};
const Screen kScreens[] = {{"16:9", 1280, 720}, {"20:9", 2400, 1080}, {"4:3", 1024, 768}};

struct Control {
  std::string path;
  engine::ui::Rect rect;
  const engine::GameObject* object;
};

// Something a finger can hit. The look area is left out on purpose: it is the empty
// background of the right half that the buttons sit on, catching drags that hit nothing else.
bool interactive(const engine::GameObject& o) {
  if (const auto* s = o.getComponent<engine::ui::Slider>()) return s->interactable;
  return o.getComponent<engine::ui::Button>() || o.getComponent<engine::ui::InputField>() ||
         o.getComponent<engine::ui::Joystick>() || o.getComponent<game::DragUIItem>() ||
         o.getComponent<game::DragAndDrop>();
}

void collect(const engine::GameObject& o, std::vector<Control>& out) {
  if (!o.activeInHierarchy()) return;
  if (interactive(o)) out.push_back({o.path(), engine::ui::canvasRect(o), &o});
  for (const engine::GameObject* child : o.children()) collect(*child, out);
}

bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string show(const Control& c) {
  return c.path + " [" + std::to_string(c.rect.min.x) + "," + std::to_string(c.rect.min.y) + " .. " +
         std::to_string(c.rect.max.x) + "," + std::to_string(c.rect.max.y) + "]";
}

class WorkshopLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    loader.registerScenes(world);
    const app::input::CanvasMapping mapping(GetParam().width, GetParam().height);
    canvas = mapping.canvasSize();
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    // After the load: a scene change starts its systems afresh.
    world.system<engine::ui::PointerInput>().setCanvasSize(canvas);
    world.runFrames(2, kFrame);
  }

  void press(const std::string& path) {
    engine::GameObject* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path;
    // Long enough for a pop-in's scale to settle.
    world.runSeconds(1.0, kFrame);
  }

  // Every clash on the screen as it stands, described for the failure message.
  std::vector<std::string> clashes(const std::string& when) {
    std::vector<Control> controls;
    for (const engine::ui::Canvas* c : engine::ui::canvasesInDrawOrder(world)) collect(c->gameObject(), controls);
    EXPECT_FALSE(controls.empty());
    std::vector<std::string> out;
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& a = controls[i];
      if (a.rect.min.x < 0 || a.rect.min.y < 0 || a.rect.max.x > canvas.x || a.rect.max.y > canvas.y)
        out.push_back(when + ": off screen: " + show(a));
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control& b = controls[j];
        // A panel's own controls lie on it by design.
        if (a.object->isChildOf(*b.object) || b.object->isChildOf(*a.object)) continue;
        if (overlap(a.rect, b.rect)) out.push_back(when + ": " + show(a) + " overlaps " + show(b));
      }
    }
    return out;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::Vec2 canvas;
};

TEST_P(WorkshopLayout, FirstScreenHasRoomForEveryControl) {
  EXPECT_EQ(clashes("first screen"), std::vector<std::string>{});
  // The delete-stack button shows while something is carried; the shop's close button
  // takes the open button's place.
  world.find("Canvas/HapusItem")->setActive(true);
  world.find("HUD/TutupToko")->setActive(true);
  world.find("HUD/BukaToko")->setActive(false);
  EXPECT_EQ(clashes("carrying, shop open"), std::vector<std::string>{});
}

TEST_P(WorkshopLayout, EveryMenuTabFitsBesideTheControls) {
  world.find("Canvas/HapusItem")->setActive(true);
  press(kMenu + "/TombolMenu");
  ASSERT_TRUE(world.find(kMenu + "/Menu")->activeSelf());
  for (int tab = 0; tab < 5; ++tab) {
    press(kMenu + "/Menu/Tab" + std::to_string(tab));
    ASSERT_EQ(world.find(kMenu)->getComponent<game::TabButtonController>()->currentPopup(), tab);
    EXPECT_EQ(clashes("tab " + std::to_string(tab)), std::vector<std::string>{});
  }
  press(kMenu + "/Menu/Tab3");
  press(kMenu + "/Menu/Popup3/Buka");
  ASSERT_TRUE(world.find(kMenu + "/Menu/Popup3/Popup")->activeInHierarchy());
  EXPECT_EQ(clashes("claim-code form"), std::vector<std::string>{});
  // A bought banner swaps the purchase control for the text change in the same place.
  world.find(kMenu + "/Menu/Popup1/BeliBanner")->setActive(false);
  world.find(kMenu + "/Menu/Popup1/GantiTeks")->setActive(true);
  press(kMenu + "/Menu/Tab1");
  EXPECT_EQ(clashes("banner bought"), std::vector<std::string>{});
}

// The panels that used to lie over the floor are in the menu now: with the menu closed
// nothing of them shows, and their components still run from the scene's start.
TEST_P(WorkshopLayout, UpgradesAndRewardsLiveInTheMenuTabs) {
  EXPECT_FALSE(world.find(kMenu + "/Menu/Popup0/SkillBawa/BeliBawa")->activeInHierarchy());
  EXPECT_FALSE(world.find(kMenu + "/Menu/Popup2/Tonton")->activeInHierarchy());
  EXPECT_TRUE(world.find(kMenu)->activeInHierarchy());
  EXPECT_EQ(world.find("Hadiah"), nullptr);
  EXPECT_EQ(world.find("HUD/PanelSkill"), nullptr);
  EXPECT_EQ(world.find("HUD/PanelBanner"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkshopLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
