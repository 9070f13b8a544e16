// The real workshop's layout against the shoppers' premises: every shopper walks from the
// gate to its table without coming near the cashier's zone, enters that zone only at the end
// of its walk with a good in its hand, and so is never paid, alerted about or angered over
// with empty hands, whether the player stands at the counter or not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/shoppers/workshop_scene.h"

namespace {

using shoptest::RealWorkshop;
using shoptest::Trip;

// Nearest an empty-handed shopper may come to the zone: the width of a shopper and a
// step, so a crowd pushed aside on its way in still stays out.
constexpr float kZoneClearance = 2.0f;

const char* const kTables[] = {
    "MejaToko/MejaBan",       "MejaToko/MejaKnalpot",    "MejaToko/MejaOli",        "MejaToko/MejaBengkel",
    "TempatToko/Tempat0/Meja0", "TempatToko/Tempat1/Meja0", "TempatToko/Tempat2/Meja0", "TempatToko/Tempat3/Meja0",
    "TempatToko/Tempat4/Meja0", "TempatToko/Tempat5/Meja0", "TempatToko/Tempat6/Meja0",
};

class WayToATable : public RealWorkshop, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
 protected:
  void beforeLoad() override { buyEveryArea(); }
};

// One shopper, one good on one table: it walks in at the gate, takes the good and carries it
// to the counter, where the player serves it.
TEST_P(WayToATable, StaysClearOfTheCashierZoneUntilItHoldsItsGood) {
  const auto [path, point] = GetParam();
  game::Table& t = table(path);
  ASSERT_TRUE(t.gameObject().activeInHierarchy()) << path;
  stock(t, 1);
  run(1.5);
  playerToCounter();
  game::CustomerAI& s = shopperAt(point);
  const engine::Ref<game::CustomerAI> ref(s);
  for (int i = 0; i < 90 * 50 && ref; ++i) frame();

  ASSERT_EQ(trips().size(), 1u);
  const Trip& trip = trips()[0];
  EXPECT_GE(trip.tookGood, 0) << path << " was never reached";
  EXPECT_GE(trip.nearestZoneEmptyHanded, kZoneClearance) << path;
  EXPECT_TRUE(trip.carryingInZone) << path;
  EXPECT_TRUE(trip.paid) << path;
  EXPECT_EQ(money(), game::CustomerAI::kPrice);
  EXPECT_EQ(paymentsWithoutGood(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTableFromBothSpawnPoints, WayToATable,
                         ::testing::Combine(::testing::ValuesIn(kTables), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param);
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name + "_from" + std::to_string(std::get<1>(info.param));
                         });

// A busy shop: every table stocked again as it empties, shoppers spawned by the scene's own
// spawner for ten minutes.
class BusyShop : public RealWorkshop {
 protected:
  void beforeLoad() override { buyEveryArea(); }
  void SetUp() override {
    RealWorkshop::SetUp();
    game::GameManagers::instance->isShopOpen = true;
  }
  // Plays `minutes`, restocking every table that has been emptied; `atCounter(t)` says
  // whether the player stands at the counter in second t or keeps away from it.
  void play(double minutes, const std::function<bool(double)>& atCounter) {
    for (double t = 0; t < minutes * 60; t += 1) {
      for (game::Table* tb : activeTables())
        if (tb->storedItems.empty() && tb->GetAvailablePositionCount(*tb) == tb->maxStoredItems()) stock(*tb, 4);
      if (atCounter(t)) playerToCounter();
      else playerAt({8, 0.05f, -18});
      for (int i = 0; i < 50; ++i) {
        frame();
        for (const engine::Ref<game::CustomerAI>& listed : kasir().customersInKasir) {
          game::CustomerAI* c = listed.get();
          if (!c) ++deadListed;
          else if (!c->HasPickedItem()) ++emptyHandedListed;
        }
      }
      // Every good lying on a table holds a slot of its own.
      for (game::Table* tb : activeTables()) {
        const int stored = static_cast<int>(tb->storedItems.size());
        const int held = tb->maxStoredItems() - tb->GetAvailablePositionCount(*tb);
        if (stored > tb->maxStoredItems() || held < stored) ++slotMismatches;
      }
    }
  }
  int enteredEmptyHanded() const {
    int n = 0;
    for (const Trip& t : trips()) n += t.enteredZone >= 0 && !t.carryingInZone;
    return n;
  }
  float nearestEmptyHanded() const {
    float d = 1e9f;
    for (const Trip& t : trips()) d = std::min(d, t.nearestZoneEmptyHanded);
    return d;
  }

  int deadListed = 0;
  int emptyHandedListed = 0;
  int slotMismatches = 0;
};

TEST_F(BusyShop, WithThePlayerAtTheCounterEveryPaymentComesWithAGood) {
  play(10, [](double) { return true; });
  int paid = 0;
  for (const Trip& t : trips()) paid += t.paid;
  EXPECT_GT(paid, 100);
  EXPECT_EQ(paymentsWithoutGood(), 0);
  EXPECT_EQ(money(), paid * game::CustomerAI::kPrice);
  EXPECT_EQ(enteredEmptyHanded(), 0);
  EXPECT_GE(nearestEmptyHanded(), kZoneClearance);
}

TEST_F(BusyShop, WithThePlayerAwayOnlyShoppersBringingAGoodAlertTheCounter) {
  play(10, [](double) { return false; });
  EXPECT_EQ(enteredEmptyHanded(), 0);
  EXPECT_GE(nearestEmptyHanded(), kZoneClearance);
  EXPECT_EQ(emptyHandedListed, 0);
  // A shopper that paid by itself and was removed leaves the list with it.
  EXPECT_EQ(deadListed, 0);
  EXPECT_EQ(paymentsWithoutGood(), 0);
  EXPECT_GT(money(), 0);
}

// Fifteen minutes with the player coming to the counter and going every two minutes:
// shoppers keep coming, taking goods and paying, none stands for long short of its goal,
// every good keeps a slot of its own and the cashier's list holds no removed shopper.
TEST_F(BusyShop, ShoppersKeepFlowingThroughFifteenMinutesOfPlay) {
  std::vector<int> earned;
  int before = money();
  for (int block = 0; block < 3; ++block) {
    play(5, [](double t) { return static_cast<int>(t / 120) % 2 == 0; });
    earned.push_back(money() - before);
    before = money();
  }
  for (size_t i = 0; i < earned.size(); ++i) EXPECT_GT(earned[i], 500) << "block " << i;
  const double now = world.time().time;
  int paid = 0;
  for (const Trip& t : trips()) {
    paid += t.paid;
    const double end = t.gone ? t.left : now;
    const double withoutGood = (t.tookGood >= 0 ? t.tookGood : end) - t.spawned;
    EXPECT_LT(withoutGood, 60) << t.name << " came at " << t.spawned;
    EXPECT_LT(end - t.spawned, 120) << t.name << " came at " << t.spawned;
  }
  EXPECT_GT(paid, 200);
  EXPECT_EQ(slotMismatches, 0);
  EXPECT_EQ(deadListed, 0);
  EXPECT_EQ(paymentsWithoutGood(), 0);
}

}  // namespace
