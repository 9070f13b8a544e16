// Carrying in the real workshop scene: the stack rides above the head, where the camera
// sees it, with its count over the top ("3/3", and "PENUH" at capacity) and nothing shown
// with empty hands; the delete button empties the hands and the label goes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/graphic.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"

namespace {

using engine::GameObject;

constexpr double kFrame = 1.0 / 60;

TEST(WorkshopCarry, AFullStackRidesAboveTheHeadUnderItsCountAndEmptyHandsShowNoCount) {
  engine::log::setConsole(false);
  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;
  world.random().seed(5);
  loader.registerScenes(world);
  engine::Prefs::setInt(game::keys::BawaItemSkill, 3);
  world.loadScene("Workshop");
  ASSERT_EQ(world.sceneName(), "Workshop");
  GameObject* player = world.findWithTag("Player");
  GameObject* label = world.find("Player/LabelStack");
  GameObject* full = world.find("Player/LabelStack/Penuh");
  GameObject* head = world.find("Player/Kepala");
  ASSERT_TRUE(player && label && full && head);
  const auto* count = world.find("Player/LabelStack/Jumlah")->getComponent<engine::ui::Text>();
  ASSERT_NE(count, nullptr);

  // Three refills at the tyre restock point, then north into their reach.
  world.runSeconds(15.5, kFrame);
  EXPECT_FALSE(label->activeInHierarchy());
  world.input().setAxis("Vertical", 1);
  world.runSeconds(3.8, kFrame);
  world.input().setAxis("Vertical", 0);
  world.runSeconds(1.5, kFrame);

  game::Magnet& magnet = *game::Magnet::instance;
  ASSERT_EQ(magnet.itemsInStack.size(), 3u);
  const float headTop = head->transform().position().y + 0.25f;
  for (const engine::ObjectRef& good : magnet.itemsInStack) EXPECT_GT(good->transform().position().y, headTop);
  EXPECT_TRUE(label->activeInHierarchy());
  EXPECT_EQ(count->text, "3/3");
  EXPECT_TRUE(full->activeInHierarchy());
  EXPECT_GT(label->transform().position().y, magnet.itemsInStack.back()->transform().position().y);

  // Away from the restock point, so the hands find nothing new once emptied.
  world.input().setAxis("Vertical", -1);
  world.runSeconds(2.0, kFrame);
  world.input().setAxis("Vertical", 0);
  ASSERT_EQ(magnet.itemsInStack.size(), 3u);
  magnet.HapusIsiSlack();
  world.runFrames(1, kFrame);
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_EQ(log.count("Menghapus isi stack..."), 1u);
}

}  // namespace
