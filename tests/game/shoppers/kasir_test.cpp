// The cashier counter: serving while the player is there, the alert when nobody is, the
// anger of a queue left alone, and the rule that a shopper pays at most once whichever of
// its own wait, its serving and its angry removal falls due first. The counter deals with
// shoppers bringing a good: one with empty hands is passing by, and a removed shopper
// leaves the list with its pending anger checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shoppers/shopper_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;
using shoptest::ShopFloor;

class KasirTest : public ShopFloor {
 protected:
  void SetUp() override {
    ShopFloor::SetUp();
    table({10, 0, 10}, 5);  // stock, so shoppers do not give up
    zone = &kasir({0, 0, 0}, {4, 2, 4});
    away = &player({-10, 0, -10});
  }
  void playerToCounter() { away->transform().setPosition({1.5f, 0, 1.5f}); }
  void playerAway() { away->transform().setPosition({-10, 0, -10}); }
  size_t logged(const std::string& line) const { return log.count(line); }

  game::Kasir* zone = nullptr;
  GameObject* away = nullptr;
};

TEST_F(KasirTest, ShopperServedAtTheCounterLeavesOneSecondLaterAndPaysOnce) {
  playerToCounter();
  frames(3);
  ASSERT_TRUE(zone->playerArrived);
  game::CustomerAI& s = carrier({-1, 0, -1}, true);
  ObjectRef ref(s.gameObject());
  const engine::Ref<game::CustomerAI> served(s);
  frames(2);  // enter, then the first stay: served
  seconds(0.95);
  EXPECT_TRUE(alive(ref));
  seconds(0.1);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_EQ(pickups(), 1);
  // The payment and the send-off each play sound 1.
  EXPECT_EQ(heardCount("coin"), 2u);
  EXPECT_FALSE(zone->isListed(served));
  seconds(3);
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_EQ(heardCount("coin"), 2u);
  EXPECT_EQ(heardCount("alert"), 0u);
}

TEST_F(KasirTest, AlertSoundsOnceUntilThePlayerHasComeAndGone) {
  carrier({-1, 0, -1}, true);
  frames(3);
  EXPECT_EQ(heardCount("alert"), 1u);
  EXPECT_TRUE(zone->popupTriggered);
  EXPECT_TRUE(shop.panelShown(2));
  EXPECT_EQ(logged("Customer added to the list."), 1u);

  carrier({1, 0, -1}, true);
  frames(10);
  EXPECT_EQ(heardCount("alert"), 1u);
  EXPECT_EQ(logged("Customer added to the list."), 1u);

  // Coming serves the two waiting and shrinks the pop-up; going resets the alert.
  playerToCounter();
  seconds(1.5);
  EXPECT_EQ(customers(), 0);
  EXPECT_EQ(shop.storedMoney(), 100);
  EXPECT_NEAR(shop.panels[2]->transform().localScale().x, 0, 0.01f);
  playerAway();
  frames(3);
  EXPECT_FALSE(zone->popupTriggered);
  EXPECT_EQ(heardCount("alert"), 1u);

  carrier({-1, 0, 1}, true);
  frames(3);
  EXPECT_EQ(heardCount("alert"), 2u);
  EXPECT_EQ(logged("Customer added to the list."), 2u);
}

TEST_F(KasirTest, UnattendedQueueGetsAngryAfterTenSecondsAndLeavesUnpaidTwelveSecondsLater) {
  game::CustomerAI& s = carrier({-1, 0, -1}, true);
  ObjectRef ref(s.gameObject());
  frames(2);  // the first stay: alert and the first anger check
  EXPECT_TRUE(s.isInQueue);
  EXPECT_FALSE(s.EmotMarah->activeSelf());
  seconds(9.9);
  EXPECT_EQ(logged("Customers became angry!"), 0u);
  seconds(0.2);
  EXPECT_GE(logged("Customers became angry!"), 1u);
  EXPECT_GE(logged("Customer is angry"), 1u);
  EXPECT_TRUE(s.EmotMarah->activeSelf());
  seconds(11.7);
  EXPECT_TRUE(alive(ref));
  seconds(0.3);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(pickups(), 0);
  EXPECT_GE(heardCount("coin"), 1u);
}

TEST_F(KasirTest, PlayerArrivingBeforeTheFirstAngerCheckServesTheQueueWithoutAnger) {
  carrier({-1, 0, -1}, true);
  frames(2);
  seconds(8);
  playerToCounter();
  seconds(1.5);
  EXPECT_EQ(customers(), 0);
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_NEAR(shop.panels[2]->transform().localScale().x, 0, 0.01f);
  seconds(10);
  EXPECT_EQ(logged("Customers became angry!"), 0u);
}

TEST_F(KasirTest, ShopperLeavingTheZoneIsUnregisteredAndItsAngerChecksComeToNothing) {
  game::CustomerAI& s = carrier({-1, 0, -1}, true);
  frames(3);
  ASSERT_TRUE(zone->isListed(&s));
  s.transform().setPosition({8, 0, -8});
  s.navMeshAgent->Warp({8, 0, -8});
  frames(3);
  EXPECT_FALSE(zone->isListed(&s));
  seconds(12);
  EXPECT_EQ(logged("Customers became angry!"), 0u);
  EXPECT_FALSE(s.EmotMarah->activeSelf());
}

TEST_F(KasirTest, RegisteringLogsTheListAndItsCount) {
  game::CustomerAI& a = shopper({-1, 0, -1}, true);
  game::CustomerAI& b = shopper({1, 0, 1}, true);
  log.clear();
  zone->AddCustomerToKasir(a);
  zone->AddCustomerToKasir(a);
  zone->AddCustomerToKasir(b);
  zone->RemoveCustomerFromKasir(a);
  zone->RemoveCustomerFromKasir(a);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Pelanggan ditambahkan ke dalam daftar.",
                             "Jumlah Pelanggan di dalam Collider: 1",
                             "Pelanggan ditambahkan ke dalam daftar.",
                             "Jumlah Pelanggan di dalam Collider: 2",
                             "Pelanggan dihapus dari daftar.",
                             "Jumlah Pelanggan di dalam Collider: 1",
                         }));
}

// Shoppers pass the zone with empty hands only where the layout sends them across it; the
// counter leaves them alone either way: no serving, no money, no alert, no anger.
class EmptyHandsInTheZone : public KasirTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyHandsInTheZone, IsNeitherServedNorPaidAndAlertsOrAngersNobody) {
  const bool attended = GetParam();
  if (attended) playerToCounter();
  game::CustomerAI& s = shopper({-1, 0, -1}, true);
  ObjectRef ref(s.gameObject());
  // Past the first anger check (10 s) and short of giving up on its far table (20 s).
  seconds(19);
  EXPECT_TRUE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(pickups(), 0);
  EXPECT_EQ(heardCount("coin"), 0u);
  EXPECT_EQ(heardCount("alert"), 0u);
  EXPECT_FALSE(shop.panelShown(2));
  EXPECT_EQ(logged("Customers became angry!"), 0u);
  EXPECT_FALSE(s.EmotMarah->activeSelf());
  EXPECT_FALSE(zone->isListed(&s));
  EXPECT_EQ(zone->playerArrived, attended);
}

INSTANTIATE_TEST_SUITE_P(PlayerAtTheCounterOrAway, EmptyHandsInTheZone, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Attended" : "Unattended"; });

// A removed object sends no exit event: the shopper leaves the list as it goes, so the
// anger checks it left pending neither log nor anger the shopper who comes next.
TEST_F(KasirTest, ShopperThatPaidByItselfLeavesTheListAndItsPendingChecksAngerNobody) {
  game::CustomerAI& first = carrier({-1, 0, -1}, true);
  const engine::Ref<game::CustomerAI> gone(first);
  frames(2);
  ASSERT_TRUE(zone->isListed(gone));
  first.startRoutine(first.WaitAndDestroy(1.0f));  // its own wait at the cashier spot ends
  seconds(1.1);
  ASSERT_FALSE(gone);
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_FALSE(zone->isListed(gone));
  EXPECT_TRUE(zone->customersInKasir.empty());

  seconds(4);
  game::CustomerAI& next = carrier({1, 0, 1}, true);
  frames(2);
  ASSERT_TRUE(zone->isListed(&next));
  // The first shopper's checks fall due from 10 s to 11.1 s after it came.
  seconds(6.5);
  EXPECT_EQ(logged("Customers became angry!"), 0u);
  EXPECT_EQ(logged("Customer is angry"), 0u);
  EXPECT_FALSE(next.EmotMarah->activeSelf());
  EXPECT_EQ(zone->customersInKasir.size(), 1u);
  // Its own checks, ten seconds after it came, still make it angry.
  seconds(4);
  EXPECT_GE(logged("Customers became angry!"), 1u);
  EXPECT_TRUE(next.EmotMarah->activeSelf());
}

// The allocator may hand a gone shopper's memory to the next shopper, which must be
// registered as a shopper of its own.
TEST_F(KasirTest, NewShopperInAGoneShoppersMemoryIsRegisteredAfresh) {
  game::CustomerAI& gone = shopper({-1, 0, -1}, true);
  const void* oldAddress = &gone;
  zone->AddCustomerToKasir(gone);
  world.destroy(gone.gameObject());
  frames(1);
  game::CustomerAI* reused = nullptr;
  for (int i = 0; i < 20 && !reused; ++i) {
    game::CustomerAI& s = shopper({8, 0, -8}, true);
    if (&s == oldAddress) reused = &s;
  }
  if (!reused) GTEST_SKIP() << "the allocator did not reuse the shopper's memory";
  EXPECT_FALSE(zone->isListed(reused));
  log.clear();
  zone->AddCustomerToKasir(*reused);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Pelanggan ditambahkan ke dalam daftar.",
                                                   "Jumlah Pelanggan di dalam Collider: 1"}));
  zone->DestroyCustomer(engine::Ref<game::CustomerAI>(*reused));
  EXPECT_FALSE(zone->isListed(reused));
  EXPECT_TRUE(zone->customersInKasir.empty());
}

// The three ways a shopper can be paid for or sent away, falling due in one frame in every
// order: whichever comes first decides, and the shopper pays at most once.
enum class Due { OwnWait, Served, Angry };

struct Order {
  std::vector<Due> order;
  int money;
};

class PaysAtMostOnce : public KasirTest, public ::testing::WithParamInterface<Order> {};

TEST_P(PaysAtMostOnce, WhicheverFallsDueFirstDecides) {
  game::CustomerAI& s = carrier({6, 0, 6}, true);
  ObjectRef ref(s.gameObject());
  frames(1);
  for (Due d : GetParam().order) {
    switch (d) {
      case Due::OwnWait:
        s.startRoutine(s.WaitAndDestroy(1.0f));
        break;
      case Due::Served:
        zone->startRoutine(s.WaitAndDestroy(1.0f));
        zone->startRoutine(zone->DelayedAction(1.0f, [zone = zone, ref = engine::Ref<game::CustomerAI>(s)] {
          zone->DestroyCustomer(ref);
        }));
        break;
      case Due::Angry:
        zone->startRoutine(zone->DelayedAction(1.0f, [zone = zone, ref = engine::Ref<game::CustomerAI>(s)] {
          zone->DestroyCustomer(ref);
        }));
        break;
    }
  }
  seconds(0.9);
  ASSERT_TRUE(alive(ref));
  seconds(0.2);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), GetParam().money);
  EXPECT_EQ(pickups(), GetParam().money / 50);
  seconds(2);
  EXPECT_EQ(shop.storedMoney(), GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrder, PaysAtMostOnce,
    ::testing::Values(Order{{Due::OwnWait, Due::Served}, 50}, Order{{Due::Served, Due::OwnWait}, 50},
                      Order{{Due::OwnWait, Due::Angry}, 50}, Order{{Due::Angry, Due::OwnWait}, 0},
                      Order{{Due::Served, Due::Angry}, 50}, Order{{Due::Angry, Due::Served}, 0},
                      Order{{Due::OwnWait, Due::Served, Due::Angry}, 50},
                      Order{{Due::OwnWait, Due::Angry, Due::Served}, 50},
                      Order{{Due::Served, Due::OwnWait, Due::Angry}, 50},
                      Order{{Due::Served, Due::Angry, Due::OwnWait}, 50},
                      Order{{Due::Angry, Due::OwnWait, Due::Served}, 0},
                      Order{{Due::Angry, Due::Served, Due::OwnWait}, 0}));

}  // namespace
