// The autoplay player on the real workshop: it opens the shop, stocks the tables, gets
// shoppers served and collects what they pay, and reports it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/shopfloor/table.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    world.random().seed(7);
    loader.registerScenes(world);
  }
  void load() {
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
  }
  void play(app::Autoplay& autoplay, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      autoplay.step();
      world.tick(kFrame);
    }
  }
  int money() const { return engine::Prefs::getInt(game::keys::PlayerMoney, 0); }
  int storedOnTables() const {
    int n = 0;
    for (game::Table* t : world.findComponents<game::Table>()) n += static_cast<int>(t->storedItems.size());
    return n;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;
};

TEST_F(AutoplayTest, AFreshShopIsOpenedStockedAndEarnsMoney) {
  load();
  app::Autoplay autoplay(world);
  play(autoplay, 180);

  EXPECT_TRUE(game::GameManagers::instance->isShopOpen);
  const app::Tally& t = autoplay.tally();
  EXPECT_GT(t.goodsPlaced(), 0);
  EXPECT_GT(t.shoppersPaid(), 0);
  EXPECT_EQ(t.moneyAtStart(), 0);
  // Each payment is 50 coins and each pickup banked 4 more; nothing is ever spent here.
  EXPECT_GE(money(), 50 * t.shoppersPaid());
  EXPECT_EQ(t.money(), money());
  EXPECT_EQ(t.errors(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));

  const std::vector<std::string> lines = autoplay.summary();
  RecordProperty("summary", lines.empty() ? "" : lines[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Autoplay: 180 s, uang 0 -> " + std::to_string(money()) + ", barang diletakkan " +
                          std::to_string(t.goodsPlaced()) + ", pembeli membayar " + std::to_string(t.shoppersPaid()) +
                          ", servis selesai " + std::to_string(t.servicesDone()));
}

TEST_F(AutoplayTest, WithACarrySkillItStocksEveryKindAndServicesBikes) {
  engine::Prefs::setInt(game::keys::BawaItemSkill, 3);
  engine::Prefs::setInt(game::keys::PlayerMoney, 100);
  load();
  app::Autoplay autoplay(world);
  play(autoplay, 240);

  const app::Tally& t = autoplay.tally();
  EXPECT_EQ(t.moneyAtStart(), 100);
  EXPECT_GT(money(), 100);
  std::set<std::string> stocked;
  for (const std::string& line : log.texts())
    if (line.rfind("Item placed on table: ", 0) == 0) stocked.insert(line.substr(22));
  EXPECT_GE(stocked.size(), 3u) << ::testing::PrintToString(stocked);
  EXPECT_GT(t.servicesDone(), 0) << autoplay.summary()[0];
  RecordProperty("summary", autoplay.summary()[0]);
  EXPECT_EQ(t.errors(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
}

TEST_F(AutoplayTest, ASceneWithoutAPlayerIsWaitedOutWithoutInput) {
  // Nothing loaded: no player, no shop. The autoplay stands still and reports nothing done.
  app::Autoplay autoplay(world);
  play(autoplay, 1);
  EXPECT_EQ(world.input().axis("Horizontal"), 0);
  EXPECT_EQ(world.input().axis("Vertical"), 0);
  EXPECT_EQ(autoplay.summary()[0],
            "Autoplay: 1 s, uang 0 -> 0, barang diletakkan 0, pembeli membayar 0, servis selesai 0");
}

}  // namespace
