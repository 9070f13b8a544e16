// The player in the real workshop scene, walking out through the gate: the street beyond it
// is floor with walls around it, so the player stays on the ground wherever it walks, and
// should anything drop it below the floor it is put back at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;

class WorkshopStreet : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    world.random().seed(5);
    loader.registerScenes(world);
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    player = world.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    world.runSeconds(0.5, kFrame);
  }
  // Walks with the keys held for `seconds`; the lowest height the player was seen at.
  float walk(float h, float v, double seconds) {
    world.input().setAxis("Horizontal", h);
    world.input().setAxis("Vertical", v);
    float lowest = player->transform().position().y;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      world.tick(kFrame);
      lowest = std::min(lowest, player->transform().position().y);
    }
    world.input().setAxis("Horizontal", 0);
    world.input().setAxis("Vertical", 0);
    return lowest;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;
  GameObject* player = nullptr;
};

struct StreetWalk {
  const char* name;
  float h, v;  // held keys after going out through the gate
};
void PrintTo(const StreetWalk& c, std::ostream* os) { *os << c.name; }

class OutThroughTheGate : public WorkshopStreet, public ::testing::WithParamInterface<StreetWalk> {};

TEST_P(OutThroughTheGate, ThePlayerStaysOnTheStreetFloor) {
  player->transform().setPosition({0, 0.05f, -17});
  // South through the gate, then on along the street into its walls.
  EXPECT_GT(walk(0, -1, 2), -0.05f);
  EXPECT_LT(player->transform().position().z, -20.5f) << "not through the gate";
  EXPECT_GT(walk(GetParam().h, GetParam().v, 15), -0.05f);
  const Vec3 at = player->transform().position();
  EXPECT_NEAR(at.y, 0, 0.1f);
  EXPECT_LT(at.z, -20.5f);
  EXPECT_GT(at.z, -31.0f);
  EXPECT_LT(std::abs(at.x), 20.0f);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning), std::vector<std::string>{}) << "the fall guard had to step in";
}

INSTANTIATE_TEST_SUITE_P(Ways, OutThroughTheGate,
                         ::testing::Values(StreetWalk{"South", 0, -1}, StreetWalk{"SouthWest", -1, -1},
                                           StreetWalk{"SouthEast", 1, -1}, StreetWalk{"West", -1, 0},
                                           StreetWalk{"East", 1, 0}),
                         [](const ::testing::TestParamInfo<StreetWalk>& i) { return std::string(i.param.name); });

TEST_F(WorkshopStreet, APlayerDroppedOutsideTheWorldIsPutBackAtItsStart) {
  const Vec3 start{-15, 0.05f, -2};
  player->transform().setPosition({0, 0.05f, -60});
  EXPECT_GT(walk(0, 0, 3), -6.0f);
  EXPECT_LT(engine::distance(player->transform().position(), start), 0.1f);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"FallGuard: Player fell below -5 and is put back at (-15.00, 0.05, -2.00)."});
}

}  // namespace
