// The shopper spawner: how many shoppers a pass sends for the goods on the tables within
// the cap, which templates it draws, and its pacing against the shop's opening hours.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/shoppers/customer_spawner.h"
#include "tests/game/shoppers/shopper_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using shoptest::ShopFloor;

class SpawnerTest : public ShopFloor {
 protected:
  // Plain stand-ins tagged "Customer": they neither walk nor take goods, so counts stay put.
  game::CustomerSpawner& spawner(int templates = 6, int cap = 10) {
    GameObject& o = world.createObject("CustomerSpawner");
    auto& s = o.addComponent<game::CustomerSpawner>();
    for (int i = 0; i < templates; ++i) {
      GameObject& t = world.createTemplate("Orang" + std::to_string(i));
      t.setTag("Customer");
      s.customerPrefabs.emplace_back(t);
    }
    for (float x : {-3.0f, 3.0f}) {
      GameObject& p = world.createObject("Gerbang");
      p.transform().setPosition({x, 0, -12});
      s.spawnPoints.emplace_back(p);
    }
    s.maxCustomers = cap;
    return s;
  }
  void present(int n) {
    for (int i = 0; i < n; ++i) world.createObject("Hadir").setTag("Customer");
  }
};

struct PassCase {
  const char* name;
  // One table per entry, holding that many goods; 0 makes an empty table.
  std::vector<int> goods;
  int present;
  int cap;
  // Shoppers added by the first pass, not counting those already present.
  int spawned;
};

class SpawnPass : public SpawnerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SpawnPass, SpawnsOneShopperPerStoredGoodWithinTheCap) {
  const PassCase& c = GetParam();
  // Tables stand 4 units apart, starting at x = -6.
  for (size_t i = 0; i < c.goods.size(); ++i) table({-6.0f + 4.0f * i, 0, 6}, c.goods[i], "Meja" + std::to_string(i));
  present(c.present);
  spawner(6, c.cap);
  frames(1);  // the first pass runs at start
  EXPECT_EQ(customers(), c.present + c.spawned);
}

// The expected number is the smaller of the goods and the room under the cap.
// "FourFiveAndOneOfTen" has 4 + 5 + 2 = 11 goods and room for 10, so 10 come; "RoomForTwo" has the
// same goods but 8 present, so 2 come.
INSTANTIATE_TEST_SUITE_P(
    Passes, SpawnPass,
    ::testing::Values(PassCase{"FourFiveAndOneOfTen", {4, 5, 2}, 0, 10, 10},
                      PassCase{"CapReached", {4, 5, 2}, 10, 10, 0},
                      PassCase{"RoomForTwo", {4, 5, 2}, 8, 10, 2},
                      PassCase{"EmptyTablesSendNobody", {0, 3, 0}, 0, 10, 3},
                      PassCase{"NoGoods", {0, 0}, 0, 10, 0},
                      PassCase{"SmallCap", {1, 1, 1}, 0, 2, 2}),
    [](const ::testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

TEST_F(SpawnerTest, TemplatesZeroAndOneTakeAFifthAndTemplateTwoIsNeverUsed) {
  game::Table& t = table({0, 0, 6}, 1);
  // A cap of 0 keeps the timed pass from adding shoppers, so the count holds only the direct calls
  // below, which the cap does not limit.
  game::CustomerSpawner& s = spawner(6, 0);
  frames(1);
  constexpr int kDraws = 5000;
  for (int i = 0; i < kDraws; ++i) s.SpawnCustomer(t);
  std::map<std::string, int> byName;
  for (GameObject* o : world.findAllWithTag("Customer")) ++byName[o->name];
  const double pair = byName["Orang0"] + byName["Orang1"];
  // Of 5000 draws about 1000 should fall on the first two templates, give or take 100.
  EXPECT_NEAR(pair / kDraws, 0.2, 0.02);
  EXPECT_EQ(byName["Orang2"], 0);
  // The other four fifths are shared by three templates, about 0.267 each.
  for (const char* common : {"Orang3", "Orang4", "Orang5"})
    EXPECT_NEAR(static_cast<double>(byName[common]) / kDraws, 0.8 / 3, 0.03) << common;
  EXPECT_GT(byName["Orang0"], 0);
  EXPECT_GT(byName["Orang1"], 0);
}

TEST_F(SpawnerTest, PassesComeEveryFifteenSecondsWhileTheShopIsOpen) {
  table({0, 0, 6}, 1);
  spawner();
  // One good on the tables means one new shopper per pass, so the head count also counts the
  // passes.
  frames(1);
  EXPECT_EQ(customers(), 1);
  seconds(14.8);
  EXPECT_EQ(customers(), 1);
  seconds(0.3);
  EXPECT_EQ(customers(), 2);

  shop.manager->isShopOpen = false;
  seconds(15);  // the pass at 30 s finds the shop closed
  EXPECT_EQ(customers(), 2);
  shop.manager->isShopOpen = true;
  // The clock reaches 44.62 s here and 45.22 s after the next wait, on either side of the pass.
  seconds(14.5);  // opening waits for the next pass, at 45 s
  EXPECT_EQ(customers(), 2);
  seconds(0.6);
  EXPECT_EQ(customers(), 3);
}

TEST_F(SpawnerTest, ASceneWithoutSpawnPointsSpoilsThePassButNotTheLoop) {
  table({0, 0, 6}, 1);
  game::CustomerSpawner& s = spawner();
  std::vector<engine::ObjectRef> points = s.spawnPoints;
  s.spawnPoints.clear();
  frames(1);
  EXPECT_EQ(customers(), 0);
  // The pass fails once and loudly, not in every frame.
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u) << ::testing::PrintToString(log.texts());
  s.spawnPoints = points;
  // With the points put back, the next pass at 15 s works: the failure did not end the loop.
  seconds(15.1);
  EXPECT_EQ(customers(), 1);
}

}  // namespace
