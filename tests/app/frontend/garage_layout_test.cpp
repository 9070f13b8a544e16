// The garage's interface on a 16:9 window, a 20:9 phone and a 4:3 tablet, once the opening has
// slid everything in: for every motorbike on the turntable, bought or not, affordable or
// not, no two controls or readouts overlap, none hangs off the screen, and the balance,
// title and name panel leave the motorbike itself in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/pointer_input.h"
#include "game/garage/screen_ray.h"
#include "game/garage/shop_manager.h"
#include "screen_layout.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// The opening ends 7.6 s in.
constexpr double kOpeningSeconds = 8.5;
// What the player reads; the controls are found on their own.
const std::vector<std::string> kReadouts = {"Canvas/Saldo", "Canvas/Judul", "Canvas/Info"};

class GarageLayout : public ::testing::TestWithParam<layout_test::Screen> {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    loader.registerScenes(world);
    canvas = layout_test::canvasFor(GetParam());
  }

  void open() {
    world.loadScene("Garage");
    ASSERT_EQ(world.sceneName(), "Garage");
    // After the load: a scene change starts its systems afresh.
    world.system<engine::ui::PointerInput>().setCanvasSize(canvas);
    world.runSeconds(kOpeningSeconds, kFrame);
  }

  game::ShopManager& shop() { return *world.findComponent<game::ShopManager>(); }

  void press(const std::string& path) {
    ASSERT_TRUE(world.find(path)->getComponent<engine::ui::Button>()->click()) << path;
    // Long enough for the new motorbike and the labels to settle.
    world.runSeconds(0.5, kFrame);
  }

  // Every clash on the screen as it stands, and every readout lying over the motorbike.
  std::vector<std::string> problems(const std::string& when) {
    std::vector<std::string> out = layout_test::clashes(world, canvas, when, kReadouts);
    const engine::GameObject* model = shop().motorModels[shop().currentMotorIndex].get();
    const engine::Camera* camera = game::view::mainCamera(world);
    if (!model || !camera) {
      out.push_back(when + ": no motorbike or no camera");
      return out;
    }
    // The turntable turns the motorbike through every side in 20 s: the room it takes is
    // the room it takes over a whole turn.
    engine::ui::Rect bike = layout_test::onCanvas(*model, *camera, canvas);
    for (int step = 0; step < 80; ++step) {
      world.runSeconds(0.25, kFrame);
      const engine::ui::Rect r = layout_test::onCanvas(*model, *camera, canvas);
      bike.min = {std::min(bike.min.x, r.min.x), std::min(bike.min.y, r.min.y)};
      bike.max = {std::max(bike.max.x, r.max.x), std::max(bike.max.y, r.max.y)};
    }
    for (const std::string& line : layout_test::readoutsOverTheBike(world, kReadouts, bike, when)) out.push_back(line);
    return out;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::Vec2 canvas;
};

TEST_P(GarageLayout, EveryMotorbikeBoughtOrNotLeavesRoomForEveryControl) {
  open();
  for (int i = 0; i < shop().motorCount(); ++i) {
    EXPECT_EQ(problems("motorbike " + std::to_string(i) + ", no coins"), std::vector<std::string>{});
    press("Canvas/Berikutnya");
  }
  ASSERT_EQ(shop().currentMotorIndex, 0);
  // Coins for everything: the buy button is live; then bought, the race button takes its place.
  engine::Prefs::setInt("PlayerMoney", 100000);
  press("Canvas/Berikutnya");
  ASSERT_TRUE(world.find("Canvas/Beli")->activeInHierarchy());
  EXPECT_EQ(problems("motorbike 1, affordable"), std::vector<std::string>{});
  press("Canvas/Beli");
  ASSERT_TRUE(world.find("Canvas/Balapan")->activeInHierarchy());
  EXPECT_EQ(problems("motorbike 1, bought"), std::vector<std::string>{});
}

// The layout was drawn for 16:9: on the reference canvas every control ends where it was
// drawn, and on another shape each keeps its distance from the edge it is anchored to.
TEST_P(GarageLayout, EachControlKeepsItsDistanceFromItsEdge) {
  open();
  const engine::Vec2 reference = engine::ui::kReferenceResolution;
  const float r = reference.x / 1080;
  struct Edge {
    const char* path;
    float fromEdge;  // reference pixels from the edge named below to the pivot
    bool top, right, horizontal;
  };
  for (const Edge& e : {Edge{"Saldo", reference.y - r * 550, true, false, false},
                        Edge{"Judul", reference.y - r * 550, true, false, false},
                        Edge{"Beli", 145, false, false, false},
                        Edge{"Sebelumnya", 145, false, false, true},
                        Edge{"Berikutnya", r * 260, false, false, false},
                        Edge{"Bengkel", r * 400, false, false, false},
                        Edge{"Info", 655, false, false, false},
                        Edge{"Keluar", 125, false, false, true}}) {
    const engine::ui::Rect rect = engine::ui::canvasRect(*world.find(std::string("Canvas/") + e.path));
    const engine::Vec2 pivot = rect.center();
    const float at = e.horizontal ? pivot.x : pivot.y;
    const float size = e.horizontal ? canvas.x : canvas.y;
    EXPECT_NEAR(e.top || e.right ? size - at : at, e.fromEdge, 0.5f) << e.path;
  }
  // The title stays centred across the width.
  EXPECT_NEAR(engine::ui::canvasRect(*world.find("Canvas/Judul")).center().x, canvas.x / 2, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageLayout, ::testing::ValuesIn(layout_test::kScreens),
                         [](const ::testing::TestParamInfo<layout_test::Screen>& i) {
                           return layout_test::screenName(i.param);
                         });

}  // namespace
