// Scene files from the scenes folder, loaded by name through the world.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_settings.h"
#include "scene_test_files.h"

namespace {

// Loads scenes by name through a World and looks at the objects, settings and log lines that
// result. The SceneFiles tests read the project's real scenes folder, so a change to the Demo
// scene can require a change here; the failure test keeps its files in memory. Scenes must be
// registered with the world before loadScene can find them by name. Load errors are checked as
// captured log text, so each LogCapture is created before the step it watches.
constexpr float kTol = 1e-4f;

// Compares each axis on its own, with a tolerance for the float rounding that turned parents and
// angle conversions bring.
void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, kTol);
  EXPECT_NEAR(a.y, b.y, kTol);
  EXPECT_NEAR(a.z, b.z, kTol);
}

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    loader.registerScenes(world);
  }
  // Declared before world, so it is destroyed after it and outlives the world it registered scenes
  // with.
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::World world;
};

TEST_F(SceneFiles, DemoLoadsWithItsObjectsAndTemplate) {
  ASSERT_TRUE(world.hasScene("Demo"));
  engine::LogCapture log;
  world.loadScene("Demo");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(world.sceneName(), "Demo");

  engine::GameObject* camera = world.findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name, "Main Camera");
  EXPECT_FLOAT_EQ(camera->getComponent<engine::Camera>()->fieldOfView, 50);
  expectNear(camera->transform().eulerAngles(), {30, 0, 0});

  engine::GameObject* crate = world.find("Stack/Crate");
  ASSERT_NE(crate, nullptr);
  // Parent at (2,0,3) turned 90 degrees: the child's local offset is straight up.
  expectNear(crate->transform().position(), {2, 0.5f, 3});
  ASSERT_TRUE(crate->shape.has_value());
  EXPECT_EQ(crate->shape->kind, engine::Shape::Kind::Box);
  EXPECT_EQ(world.find("Floor")->shape->kind, engine::Shape::Kind::Plane);
  EXPECT_EQ(world.find("Floor")->shape->size, engine::Vec3(20, 1, 20));
  // An inactive object can still be found by its path; only its active flag is off.
  EXPECT_FALSE(world.find("Stack/Hidden Crate")->activeSelf());
  EXPECT_EQ(world.findAllWithTag("Crate").size(), 1u);

  engine::GameObject* crateTemplate = world.findTemplate("DemoCrate");
  ASSERT_NE(crateTemplate, nullptr);
  engine::GameObject& spawned = world.instantiate(*crateTemplate, {5, 0, 0}, engine::Quat());
  // The count rises from one to two, so the copy brought the template's tag with it.
  EXPECT_EQ(world.findAllWithTag("Crate").size(), 2u);
  ASSERT_NE(spawned.find("Lid"), nullptr);
  expectNear(spawned.find("Lid")->transform().position(), {5, 0.55f, 0});
  // Runs a few frames with the spawned copy in place; the step is only that they complete.
  world.runFrames(3, 1.0 / 60);
}

TEST_F(SceneFiles, SettingsOfTheRunningSceneAreReadByRecord) {
  // agentRadius and agentHeight start at 0.3 and 1.8, unlike the file's 0.4 and 1.7, so the checks
  // below show that the read replaced them.
  struct Nav {
    float agentRadius = 0.3f, agentHeight = 1.8f, agentMaxClimb = 0.4f;
    void fields(engine::scene::Fields& f) {
      f.field("agentRadius", agentRadius);
      f.field("agentHeight", agentHeight);
      f.field("agentMaxClimb", agentMaxClimb);
    }
  };
  // Asks for the same key as an int, which the file's 0.4 cannot satisfy.
  struct Strict {
    int agentRadius = 1;
    void fields(engine::scene::Fields& f) { f.field("agentRadius", agentRadius); }
  };
  world.loadScene("Demo");
  auto* settings = world.findSystem<engine::scene::SceneSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->file(), "Demo.json");
  Nav nav;
  EXPECT_TRUE(settings->read("navigation", nav));
  EXPECT_FLOAT_EQ(nav.agentRadius, 0.4f);
  EXPECT_FLOAT_EQ(nav.agentHeight, 1.7f);
  EXPECT_FLOAT_EQ(nav.agentMaxClimb, 0.4f);
  EXPECT_FALSE(settings->has("lighting"));
  EXPECT_FALSE(settings->read("lighting", nav));

  engine::LogCapture log;
  Strict strict;
  EXPECT_FALSE(settings->read("navigation", strict));
  // A failed read returns false, leaves this member at its initialiser and logs the full path to
  // the value instead of throwing.
  EXPECT_EQ(strict.agentRadius, 1);
  EXPECT_EQ(log.texts(), std::vector<std::string>{
                             "Demo.json: settings.navigation.agentRadius: expected an int, found 0.4"});
}

TEST(SceneLoading, ABadSceneLeavesNothingAndLogsOneError) {
  engine::log::setConsole(false);
  scenetest::Files files;
  files.byPath["Good.json"] = R"({"objects": [{"name": "Kept"}]})";
  // A is valid and comes before the faulty B, so the load fails partway through. Indexes in
  // messages count from 0, which makes B objects[1].
  files.byPath["Bad.json"] = R"({"objects": [{"name": "A"}, {"name": "B", "tag": 1}]})";
  // The scene names are passed in because a source function can only answer for a given path, not
  // list what it holds.
  engine::scene::SceneLoader loader(files.source(), {"Good", "Bad"});
  engine::World world;
  loader.registerScenes(world);
  world.loadScene("Good");
  ASSERT_NE(world.find("Kept"), nullptr);
  engine::LogCapture log;
  world.loadScene("Bad");
  EXPECT_EQ(log.texts(), std::vector<std::string>{
                             "Scene \"Bad\" failed to load: Bad.json: objects[1].tag: expected a "
                             "string, found 1"});
  // Zero covers both worlds of objects: Kept from the scene being replaced, and A from the one
  // that failed.
  EXPECT_EQ(world.objectCount(), 0u);
  world.runFrames(2, 1.0 / 60);
}

TEST(SceneLoading, ScenesFolderListsEachSceneFile) {
  engine::scene::SceneLoader loader(RODADUA_SOURCE_DIR "/scenes");
  auto names = loader.sceneNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Demo"), names.end());
  // Template files are not scenes.
  EXPECT_EQ(std::find(names.begin(), names.end(), "DemoCrate"), names.end());
}

}  // namespace
