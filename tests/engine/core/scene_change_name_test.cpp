// A button's own designer field often names the next scene: loading it clears the scene
// that holds the string, so the world must not read the name after clearing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace {

class SceneButton : public engine::Behaviour<SceneButton> {
 public:
  std::string next;
  void go() { world().loadScene(next); }
};

TEST(Scenes, ANameHeldByTheSceneBeingClearedStillLoadsItsScene) {
  engine::World world;
  world.registerScene("A", [](engine::World& w) {
    // Longer than the short-string buffer, so the text lives on the heap and is freed
    // with its component.
    w.createObject("button").addComponent<SceneButton>().next = "TheSceneWithALongName";
  });
  world.registerScene("TheSceneWithALongName", [](engine::World& w) { w.createObject("there"); });
  world.loadScene("A");
  // Outside a frame, as pointer input arrives in the window.
  world.find("button")->getComponent<SceneButton>()->go();
  EXPECT_EQ(world.sceneName(), "TheSceneWithALongName");
  EXPECT_NE(world.find("there"), nullptr);
}

}  // namespace
