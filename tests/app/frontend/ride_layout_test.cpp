// The riding HUDs, free ride ("Simple") and race ("Track"), on a 16:9 window, a 20:9 phone and
// a 4:3 tablet: the thumb buttons, the speed and gear panel, the race's countdown, place and
// coins, and the finish screen neither overlap one another nor hang off the screen, and none
// of the readouts covers the motorbike the camera follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/pointer_input.h"
#include "game/garage/screen_ray.h"
#include "game/racing/bike_chase_camera.h"
#include "screen_layout.h"

namespace {

constexpr double kFrame = 1.0 / 50;

class RideLayout : public ::testing::TestWithParam<layout_test::Screen> {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    loader.registerScenes(world);
    canvas = layout_test::canvasFor(GetParam());
  }

  void open(const std::string& scene) {
    world.random().seed(3);
    world.loadScene(scene);
    ASSERT_EQ(world.sceneName(), scene);
    world.system<engine::ui::PointerInput>().setCanvasSize(canvas);
    world.runSeconds(0.5, kFrame);
  }

  // The clashes, and every readout lying over the motorbike the camera follows.
  std::vector<std::string> problems(const std::string& when, const std::vector<std::string>& readouts) {
    std::vector<std::string> out = layout_test::clashes(world, canvas, when, readouts);
    const auto* chase = world.findComponent<game::BikeChaseCamera>();
    const engine::Camera* camera = game::view::mainCamera(world);
    if (!chase || !chase->target || !camera) {
      out.push_back(when + ": no motorbike followed by a camera");
      return out;
    }
    const engine::ui::Rect bike = layout_test::onCanvas(*chase->target, *camera, canvas);
    for (const std::string& line : layout_test::readoutsOverTheBike(world, readouts, bike, when)) out.push_back(line);
    return out;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::Vec2 canvas;
};

TEST_P(RideLayout, FreeRideLeavesRoomForTheThumbsAndTheRoad) {
  open("Simple");
  EXPECT_EQ(problems("free ride", {"Kanvas/Hud"}), std::vector<std::string>{});
}

TEST_P(RideLayout, TheRaceFromCountdownToFinishLeavesRoomForEverything) {
  open("Track");
  const std::vector<std::string> readouts = {"Kanvas/Hud", "Kanvas/Hitung", "Kanvas/Posisi", "Kanvas/Uang"};
  EXPECT_EQ(problems("countdown", readouts), std::vector<std::string>{});
  world.runSeconds(5, kFrame);
  EXPECT_EQ(problems("racing", readouts), std::vector<std::string>{});
  // The finish screen with its two buttons over whatever is still showing.
  world.find("Kanvas/FinishBalap")->setActive(true);
  EXPECT_EQ(layout_test::clashes(world, canvas, "finish screen",
                                 {"Kanvas/Hud", "Kanvas/Posisi", "Kanvas/Uang", "Kanvas/FinishBalap"}),
            std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, RideLayout, ::testing::ValuesIn(layout_test::kScreens),
                         [](const ::testing::TestParamInfo<layout_test::Screen>& i) {
                           return layout_test::screenName(i.param);
                         });

}  // namespace
