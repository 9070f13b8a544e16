// The autoplay player on the real workshop: it opens the shop, stocks the tables, gets
// shoppers served and collects what they pay, spends it on skills, areas and the banner,
// and reports it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/walker.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/player/skill_controller.h"
#include "game/shopfloor/kostum_banner.h"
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
  std::string areas() const { return engine::Prefs::getString(game::keys::SavedIDTempat, ""); }
  const game::SkillController& skills() const { return *world.findComponent<game::SkillController>(); }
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
  // Each payment is 50 coins and each pickup banked 4 more; what was spent is gone from the
  // balance but not from the earnings.
  EXPECT_GE(t.earnings(), 50 * t.shoppersPaid());
  EXPECT_EQ(t.earnings(), money() + t.spent());
  EXPECT_EQ(t.money(), money());
  EXPECT_EQ(t.errors(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));

  const std::vector<std::string> lines = autoplay.summary();
  RecordProperty("summary", lines.empty() ? "" : lines[0]);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Autoplay: 180 s, uang 0 -> " + std::to_string(money()) + ", barang diletakkan " +
                          std::to_string(t.goodsPlaced()) + ", pembeli membayar " + std::to_string(t.shoppersPaid()) +
                          ", servis selesai " + std::to_string(t.servicesDone()) + ", tempat dibeli " +
                          std::to_string(t.areasBought()) + ", skill dibeli " + std::to_string(t.skillsBought()) +
                          ", pendapatan " + std::to_string(t.earnings()));
  // Three minutes are the first block of ten.
  EXPECT_EQ(lines[2], "Autoplay: pendapatan per 10 menit: " + std::to_string(t.earnings()));
}

TEST_F(AutoplayTest, WithMoneyInHandItBuysTheWholeShoppingListInItsOrder) {
  // Enough for everything: 7 areas (14500), carry to 5 (4 x 2000), run to 10 (2 x 2000), the
  // banner (1500).
  engine::Prefs::setInt(game::keys::BawaItemSkill, 1);
  engine::Prefs::setInt(game::keys::PlayerMoney, 30000);
  load();
  app::Autoplay autoplay(world);
  play(autoplay, 300);

  const app::Tally& t = autoplay.tally();
  EXPECT_EQ(areas(), ",0,1,2,3,4,5,6") << autoplay.summary()[1];
  EXPECT_EQ(skills().carryLevel(), game::SkillController::maxSkillLevel);
  EXPECT_EQ(skills().runLevel(), game::SkillController::kMaxRunLevel);
  EXPECT_EQ(engine::Prefs::getInt(game::KostumBanner::buyKey, 0), 1);
  EXPECT_EQ(t.areasBought(), 7);
  EXPECT_EQ(t.skillsBought(), 6);
  EXPECT_TRUE(t.bannerBought());
  EXPECT_EQ(t.spent(), 28000);
  EXPECT_EQ(money(), 30000 - 28000 + t.earnings());
  EXPECT_NE(autoplay.summary()[1].find(", belanja 28000 (bawa +4, lari +2, tempat [0 1 2 3 4 5 6], spanduk ya), "),
            std::string::npos)
      << autoplay.summary()[1];
  EXPECT_EQ(t.errors(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
}

TEST_F(AutoplayTest, ItSavesUpForTheNextPurchaseRatherThanBuyingWhatIsCheaper) {
  // 2400 buys area 0 (500); the carry skill (2000) comes next on the list, and the 1900
  // left would buy area 1 (1000), which it leaves alone until the skill is bought.
  engine::Prefs::setInt(game::keys::BawaItemSkill, 1);
  engine::Prefs::setInt(game::keys::PlayerMoney, 2400);
  load();
  app::Autoplay autoplay(world);
  play(autoplay, 30);

  // Area 1 stays for sale although 1900 would pay for it; the skill is bought only once
  // the shop has earned the missing 100.
  EXPECT_EQ(areas(), ",0");
  const bool skillBought = skills().carryLevel() == 2;
  EXPECT_EQ(autoplay.tally().spent(), skillBought ? 2500 : 500);
  EXPECT_EQ(money(), 2400 - autoplay.tally().spent() + autoplay.tally().earnings());
}

TEST_F(AutoplayTest, HandsThatHoldNothingBuyTheCarrySkillFirst) {
  // A carry skill of 0 sells nothing but the workshop good: the skill goes before the
  // cheaper first area.
  engine::Prefs::setInt(game::keys::BawaItemSkill, 0);
  engine::Prefs::setInt(game::keys::PlayerMoney, 2000);
  load();
  app::Autoplay autoplay(world);
  play(autoplay, 5);

  EXPECT_EQ(skills().carryLevel(), 1);
  EXPECT_EQ(areas(), "");
  EXPECT_EQ(autoplay.tally().spent(), 2000);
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

TEST_F(AutoplayTest, AWalkStepsAroundABikeParkedAcrossTheWay) {
  // The navigation mesh leaves bikes out (they drive on it), so the planned way runs
  // straight through one; the walker has to step aside to get past.
  load();
  engine::GameObject* player = world.findWithTag("Player");
  ASSERT_NE(player, nullptr);
  const engine::Vec3 from = player->transform().position();
  const engine::Vec3 goal = from + engine::Vec3{8, 0, 0};
  engine::GameObject& bike =
      world.instantiate(*world.findTemplate("MotorBan"), from + engine::Vec3{4, 0, 0}, engine::Quat::identity());
  bike.getComponent<engine::NavMeshAgent>()->setEnabled(false);

  app::Walker walker(world);
  walker.walkTo(goal, 0.5f);
  app::Walker::State state = app::Walker::State::Walking;
  for (int i = 0; i < static_cast<int>(20 / kFrame) && state == app::Walker::State::Walking; ++i) {
    state = walker.step(*player);
    world.tick(kFrame);
  }
  EXPECT_EQ(state, app::Walker::State::Arrived);
  EXPECT_LT(app::Walker::flatDistance(player->transform().position(), goal), 0.6f);
  EXPECT_LT(app::Walker::flatDistance(bike.transform().position(), from + engine::Vec3{4, 0, 0}), 0.1f);
}

TEST_F(AutoplayTest, ASceneWithoutAPlayerIsWaitedOutWithoutInput) {
  // Nothing loaded: no player, no shop. The autoplay stands still and reports nothing done.
  app::Autoplay autoplay(world);
  play(autoplay, 1);
  EXPECT_EQ(world.input().axis("Horizontal"), 0);
  EXPECT_EQ(world.input().axis("Vertical"), 0);
  EXPECT_EQ(autoplay.summary(),
            (std::vector<std::string>{"Autoplay: 1 s, uang 0 -> 0, barang diletakkan 0, pembeli membayar 0, servis "
                                      "selesai 0, tempat dibeli 0, skill dibeli 0, pendapatan 0",
                                      "Autoplay: koin dipungut 0, belanja 0 (bawa +0, lari +0, tempat [], spanduk "
                                      "tidak), tujuan ditinggalkan 0, galat tercatat 0",
                                      "Autoplay: pendapatan per 10 menit: 0"}));
}

}  // namespace
