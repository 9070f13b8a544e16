// The workshop menu as scenes include it (templates/MenuTabs.json under a TemplateMount), in
// the stand-in workshop: opening it, switching tabs, dragging a decoration onto the floor,
// moving the panel, and the "Garasi" button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/media/audio_system.h"
#include "engine/prefs/prefs.h"
#include "game/garage/canvas_place.h"
#include "game/garage/menu_panel.h"
#include "game/garage/tab_button_controller.h"
#include "garage_fixture.h"

namespace {

using garagetest::SceneWorld;

const std::string kMenu = "MenuCanvas/MenuSlot/MenuTabs";

struct WorkshopMenu : ::testing::Test {
  engine::ScopedPrefs prefs;
  SceneWorld s;
  void SetUp() override {
    ASSERT_EQ(s.load("Workshop"), "");
    s.frames(1);
  }
  engine::GameObject& menu(const std::string& path) { return s.object(kMenu + "/" + path); }
  game::TabButtonController& tabs() { return *s.object(kMenu).getComponent<game::TabButtonController>(); }
  std::vector<int> popupsShown() {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
      if (menu("Menu/Popup" + std::to_string(i)).activeSelf()) out.push_back(i);
    return out;
  }
  std::vector<int> indicatorsShown() {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
      if (menu("Menu/Penanda" + std::to_string(i)).activeSelf()) out.push_back(i);
    return out;
  }
  std::vector<engine::GameObject*> roots(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* r : s.world.roots())
      if (r->name == name && !r->removalRequested()) out.push_back(r);
    return out;
  }
  void tap(const std::string& path) { s.tap(kMenu + "/" + path); }
};

TEST_F(WorkshopMenu, IncludedMenuLoadsQuietlyAndStartsClosed) {
  engine::LogCapture log;
  SceneWorld fresh;
  ASSERT_EQ(fresh.load("Workshop"), "");
  fresh.frames(2);
  EXPECT_EQ(log.texts(), std::vector<std::string>{});
  EXPECT_FALSE(fresh.object(kMenu + "/Menu").activeSelf());
  EXPECT_TRUE(fresh.object(kMenu + "/TombolMenu").activeInHierarchy());
  EXPECT_TRUE(fresh.object(kMenu + "/Garasi").activeInHierarchy());
}

TEST_F(WorkshopMenu, MenuButtonOpensTheFirstTabAndTabsSwitchWithAClick) {
  tap("TombolMenu");
  EXPECT_TRUE(menu("Menu").activeSelf());
  EXPECT_EQ(popupsShown(), std::vector<int>{0});
  EXPECT_EQ(indicatorsShown(), std::vector<int>{0});
  s.frames(30);
  s.world.system<engine::media::AudioSystem>().take();

  tap("Menu/Tab4");
  EXPECT_EQ(popupsShown(), std::vector<int>{4});
  EXPECT_EQ(indicatorsShown(), std::vector<int>{4});
  EXPECT_EQ(tabs().currentPopup(), 4);
  s.frames(30);
  EXPECT_FLOAT_EQ(menu("Menu/Popup4").transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(menu("Menu/Tab4").transform().localScale().x, 1);
  EXPECT_EQ(s.world.system<engine::media::AudioSystem>().totalPlayed("click"), 1u);
  // The template itself is untouched: the buttons act on the included copy.
  engine::GameObject* t = s.world.findTemplate("MenuTabs");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getComponent<game::TabButtonController>()->currentPopup(), -1);

  // Closing and opening again comes back to the same tab.
  tap("Menu/Tutup");
  EXPECT_FALSE(menu("Menu").activeSelf());
  tap("TombolMenu");
  EXPECT_EQ(popupsShown(), std::vector<int>{4});
  tap("TombolMenu");
  EXPECT_FALSE(menu("Menu").activeSelf());
}

TEST_F(WorkshopMenu, DecorationDraggedOntoTheFloorIsPlacedWhereTheFingerPoints) {
  tap("TombolMenu");
  tap("Menu/Tab4");
  s.frames(30);
  engine::GameObject& entry = menu("Menu/Popup4/Kerucut");
  const engine::Vec3 home = entry.transform().localPosition();
  const engine::Vec2 from = engine::ui::canvasRect(entry).center();
  // Down to the lower middle of the screen, clear of the panel.
  const engine::Vec2 to{960, 200};
  s.pointer().drag(from, to, 8);
  std::vector<engine::GameObject*> placed = roots("DekorKerucut");
  ASSERT_EQ(placed.size(), 1u);
  // The camera of the stand-in is at (0, 12, -8.5) looking down 50 degrees with a 60 degree
  // view: the ray through the point meets the floor's top (y 0) here.
  const float vy = (200.0f / 1080.0f) * 2 - 1;
  const float down = 50 * engine::kDeg2Rad - std::atan(vy * std::tan(30 * engine::kDeg2Rad));
  const float z = -8.5f + 12 / std::tan(down);
  engine::Vec3 at = placed[0]->transform().position();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
  EXPECT_NEAR(at.z, z, 1e-3);
  EXPECT_TRUE(placed[0]->components().empty());
  s.seconds(0.6);
  EXPECT_NEAR(entry.transform().localPosition().x, home.x, 1e-3);
  EXPECT_NEAR(entry.transform().localPosition().y, home.y, 1e-3);
  EXPECT_EQ(roots("DekorKerucut").size(), 1u);
}

TEST_F(WorkshopMenu, PanelDragsAsideByItsBackground) {
  tap("TombolMenu");
  s.frames(30);
  engine::GameObject& panel = menu("Menu");
  const engine::Vec2 before = game::canvas::pivotPosition(panel).value();
  // The panel's top-left corner area between the tabs and its edge.
  const engine::ui::Rect r = engine::ui::canvasRect(panel);
  const engine::Vec2 grab{r.min.x + 10, r.max.y - 10};
  s.pointer().drag(grab, grab + engine::Vec2{-200, -100}, 4);
  const engine::Vec2 after = game::canvas::pivotPosition(panel).value();
  EXPECT_EQ(after, (grab + engine::Vec2{-200, -100}));
  EXPECT_NE(after, before);
  EXPECT_TRUE(panel.activeSelf());
}

TEST_F(WorkshopMenu, GarasiButtonGoesToTheGarageAtTheEndOfTheFrame) {
  tap("Garasi");
  EXPECT_EQ(s.world.sceneName(), "Workshop");
  s.frames(1);
  EXPECT_EQ(s.world.sceneName(), "Garage");
  EXPECT_NE(s.world.findComponent<game::ShopManager>(), nullptr);
}

}  // namespace
