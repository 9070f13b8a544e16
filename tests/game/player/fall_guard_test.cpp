// The fall guard: whatever leaves the floor and drops below its lowest height is put back
// where it started, at rest: the walking player (character controller) and a rigid body.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/player/fall_guard.h"
#include "game/player/third_person_controller.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double kFrame = 0.02;

class FallGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    // A 6 x 6 floor with nothing around it: walking far enough runs off its edge.
    GameObject& floor = world.createObject("Lantai");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {6, 1, 6};
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::LogCapture log;
};

TEST_F(FallGuardTest, AWalkerThatRunsOffTheFloorIsPutBackAtItsStartAndStandsThere) {
  GameObject& player = world.createObject("Player");
  player.transform().setPosition({1, 0.05f, -1});
  player.addComponent<engine::CharacterController>().center = {0, 1, 0};
  auto& walker = player.addComponent<game::ThirdPersonController>();
  auto& guard = player.addComponent<game::FallGuard>();
  world.runSeconds(0.2, kFrame);

  world.input().setAxis("Vertical", 1);
  float lowest = 0;
  for (int i = 0; i < 150 && guard.putBacks() == 0; ++i) {
    world.tick(kFrame);
    lowest = std::min(lowest, player.transform().position().y);
  }
  world.input().setAxis("Vertical", 0);
  ASSERT_EQ(guard.putBacks(), 1) << "still falling at y " << player.transform().position().y;
  // Put back in the frame it crossed the line, so it is never seen far below it.
  EXPECT_GT(lowest, guard.lowestY - 1);
  EXPECT_EQ(player.transform().position(), (Vec3{1, 0.05f, -1}));
  EXPECT_EQ(walker.fallingSpeed(), 0);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"FallGuard: Player fell below -5 and is put back at (1.00, 0.05, -1.00)."});

  world.runSeconds(1, kFrame);
  EXPECT_NEAR(player.transform().position().y, 0, 0.06f);
  EXPECT_NEAR(player.transform().position().z, -1, 1e-3f);
  EXPECT_EQ(guard.putBacks(), 1);
}

TEST_F(FallGuardTest, ARigidBodyKnockedOffTheFloorComesBackAtRest) {
  GameObject& crate = world.createObject("Peti");
  crate.transform().setPosition({0, 1, 0});
  crate.addComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  auto& body = crate.addComponent<engine::Rigidbody>();
  auto& guard = crate.addComponent<game::FallGuard>();
  guard.lowestY = -2;
  world.runSeconds(1, kFrame);
  ASSERT_EQ(guard.putBacks(), 0);
  const Vec3 rest = crate.transform().position();

  crate.transform().setPosition({8, 1, 0});
  body.velocity = {2, 0, 0};
  for (int i = 0; i < 200 && guard.putBacks() == 0; ++i) world.tick(kFrame);
  ASSERT_EQ(guard.putBacks(), 1);
  EXPECT_EQ(crate.transform().position(), (Vec3{0, 1, 0}));
  EXPECT_EQ(body.velocity, (Vec3{}));
  world.runSeconds(2, kFrame);
  EXPECT_NEAR(crate.transform().position().y, rest.y, 0.02f);
  EXPECT_NEAR(crate.transform().position().x, 0, 0.02f);
}

}  // namespace
