// Arriving at a table: reach is measured from the shopper's body point (0.45 ahead of its
// feet, as on the scene's shoppers) to the table's edge, so a shopper standing beside the
// table counts as there whichever way it faces and from the second row of a crowd; and a
// shopper that has not got there within 20 s tries another table holding goods, or leaves
// unpaid when there is none.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/game/shoppers/shopper_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Quat;
using engine::Vec3;
using shoptest::ShopFloor;

class TableReach : public ShopFloor {
 protected:
  void SetUp() override {
    ShopFloor::SetUp();
    GameObject& t = makeShopperTemplate("PelangganBadan");
    GameObject& body = world.createObject("Badan", &t);
    body.transform().setLocalPosition({0, 0.5f, 0.45f});
    t.getComponent<game::CustomerAI>()->MySelf = &body;
    bodyAhead_ = &t;
  }
  // A table as in the scene: 3 x 1 x 1.2 with its box collider, standing on the floor.
  game::Table& boxTable(Vec3 floorAt, float yaw, int goods, const std::string& name = "Meja") {
    game::Table& t = table(floorAt + Vec3{0, 0.5f, 0}, goods, name);
    t.transform().setEulerAngles({0, yaw, 0});
    t.gameObject().addComponent<engine::BoxCollider>().size = {3, 1, 1.2f};
    return t;
  }
  // A shopper that stays where it is put, facing `yaw`.
  game::CustomerAI& standing(Vec3 at, float yaw) {
    GameObject& s = world.instantiate(*bodyAhead_, at, Quat::euler({0, yaw, 0}));
    s.getComponent<engine::NavMeshAgent>()->speed = 0;
    return *s.getComponent<game::CustomerAI>();
  }
  GameObject* bodyAhead_ = nullptr;
};

struct Stand {
  const char* what;
  float tableYaw;
  Vec3 at;
  float yaw;
  bool reaches;
};

class StandingBesideTheTable : public TableReach, public ::testing::WithParamInterface<Stand> {};

// The table stands at (0, 0, 5); unturned, its long side runs along x (x -1.5..1.5,
// z 4.4..5.6). The navigation mesh keeps feet 0.4 from it.
TEST_P(StandingBesideTheTable, TakesAGoodWhenItsBodyIsWithinReachOfTheEdge) {
  const Stand& c = GetParam();
  game::Table& t = boxTable({0, 0, 5}, c.tableYaw, 2);
  game::CustomerAI& s = standing(c.at, c.yaw);
  ASSERT_EQ(s.selectedTable.get(), &t);
  frames(3);
  EXPECT_EQ(s.HasPickedItem(), c.reaches) << c.what;
  EXPECT_EQ(t.storedItems.size(), c.reaches ? 1u : 2u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandingBesideTheTable,
    ::testing::Values(Stand{"at the long side, facing away", 0, {0, 0, 4.0f}, 180, true},
                      Stand{"at the end, facing along the table", 0, {1.9f, 0, 5}, 0, true},
                      Stand{"at the end, facing away", 0, {1.9f, 0, 5}, 90, true},
                      Stand{"second row of a crowd, facing the table", 0, {0.8f, 0, 3.3f}, 0, true},
                      Stand{"turned table, at its long side facing along it", 90, {-1.1f, 0, 5.5f}, 180, true},
                      Stand{"three metres short", 0, {0, 0, 1.4f}, 0, false},
                      Stand{"turned table, beyond its end", 90, {0, 0, 2.4f}, 180, false}),
    [](const auto& info) {
      std::string name;
      bool upper = true;
      for (const char* c = info.param.what; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
      }
      return name;
    });

TEST_F(TableReach, ATableNotReachedInTwentySecondsIsGivenUpForAnotherHoldingGoods) {
  game::Table& a = boxTable({-8, 0, 10}, 0, 2, "MejaA");
  game::Table& b = boxTable({8, 0, 10}, 0, 2, "MejaB");
  boxTable({0, 0, 12}, 0, 0, "MejaKosong");
  game::CustomerAI& s = standing({0, 0, -10}, 0);
  game::Table* first = s.selectedTable.get();
  ASSERT_TRUE(first == &a || first == &b);
  game::Table* other = first == &a ? &b : &a;

  seconds(19.9);
  EXPECT_EQ(s.selectedTable.get(), first);
  seconds(0.2);
  EXPECT_EQ(s.selectedTable.get(), other);
  EXPECT_LT(engine::distance(s.navMeshAgent->destination(), other->transform().position()), 1.5f);
  // The new table gets its own twenty seconds, then the first one is tried again.
  seconds(19.8);
  EXPECT_EQ(s.selectedTable.get(), other);
  seconds(0.2);
  EXPECT_EQ(s.selectedTable.get(), first);
  EXPECT_TRUE(alive(ObjectRef(s.gameObject())));
  EXPECT_EQ(a.storedItems.size() + b.storedItems.size(), 4u);
}

TEST_F(TableReach, AShopperThatCannotReachTheOnlyTableWithGoodsLeavesUnpaid) {
  game::Table& t = boxTable({0, 0, 10}, 0, 3);
  boxTable({8, 0, 10}, 0, 0, "MejaKosong");
  game::CustomerAI& s = standing({0, 0, -10}, 0);
  ObjectRef ref(s.gameObject());
  ASSERT_EQ(s.selectedTable.get(), &t);
  seconds(20.1);
  EXPECT_TRUE(alive(ref));
  EXPECT_EQ(s.selectedTable.get(), nullptr);
  // As a shopper whose table was emptied and found nothing else: gone 3 s later, unpaid.
  seconds(2.8);
  EXPECT_TRUE(alive(ref));
  seconds(0.3);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(heardCount("coin"), 0u);
  EXPECT_EQ(t.storedItems.size(), 3u);
}

// Walking there, the shopper stops beside the table's near side, wherever its body point ends.
TEST_F(TableReach, AWalkingShopperArrivesAtTheTablesApproachPointAndTakesAGood) {
  game::Table& t = boxTable({0, 0, 6}, 0, 1);
  GameObject& point = world.createObject("TitikPelanggan", &t.gameObject());
  point.transform().setLocalPosition({0, -0.5f, -1.05f});
  t.titikPelanggan = &point;
  GameObject& s = world.instantiate(*bodyAhead_, {6, 0, -6}, Quat::identity());
  auto& shopper = *s.getComponent<game::CustomerAI>();
  EXPECT_LT(engine::distance(shopper.navMeshAgent->destination(), point.transform().position()), 0.2f);
  seconds(8);
  EXPECT_TRUE(shopper.HasPickedItem());
  EXPECT_TRUE(t.storedItems.empty());
}

}  // namespace
