// The watcher of the soak test on small fixtures, one per rule: each broken rule is reported
// with what broke, the game time and the object, once however long it stays broken, and a
// sound shop is not reported at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/service/paddock.h"
#include "game/service/service_motor_ban.h"
#include "game/shopfloor/table.h"
#include "game/shoppers/customer_ai.h"
#include "game/shoppers/kasir.h"
#include "tests/app/soak/shop_watch.h"

namespace {

using ::testing::HasSubstr;
using engine::GameObject;
using engine::Vec3;
using soak::Rule;

// Ten frames make one round of the slower checks. 0.1 has no exact binary form, so added frame
// times drift a little and the watcher's tolerances are exercised too.
constexpr double kFrame = 0.1;

// A test builds its scene, calls watch() to start watching, runs frames and then reads the
// messages, breaks and occurrences of the rule it is about.
class ShopWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setConsole(false); }

  GameObject& object(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
    GameObject& g = world.createObject(name);
    g.setTag(tag);
    g.transform().setPosition(at);
    return g;
  }
  // One frame the way the soak test runs it; `during` happens between the look before the
  // tick and the tick (as the game would do it inside the tick).
  void frame(const std::function<void()>& during = {}) {
    // The order is what gives during its meaning: a change made there lies between the two looks
    // and so counts as this frame's.
    watch().beforeTick();
    if (during) during();
    world.tick(kFrame);
    watch().afterTick();
  }
  // Adding 0.5 before the cast rounds to the nearest count, so a quotient just short of a whole
  // number loses no frame: 0.9 s runs 9 frames.
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) frame();
  }
  // Created at the first call, because the constructor takes balance, time and floor height from
  // the scene as it is then. Tests call it once their objects stand, before the change they want
  // noticed.
  soak::ShopWatch& watch() {
    if (!watch_) watch_.emplace(world);
    return *watch_;
  }
  // Every rule but `except` holds.
  void onlyBroken(Rule except) {
    // The excepted rule is not looked at, so a test has to check that one itself.
    for (Rule r : soak::kRules) {
      if (r == except) continue;
      EXPECT_EQ(watch().breaks(r), 0u) << soak::describe(r) << ::testing::PrintToString(watch().messages(r));
    }
  }

  // Members are destroyed in reverse order: first the watcher, which holds a reference to the
  // world, then the world, then prefs.
  engine::ScopedPrefs prefs;
  engine::World world;
  std::optional<soak::ShopWatch> watch_;
};

TEST_F(ShopWatchTest, ClockShowsSecondsAndMinutes) {
  EXPECT_EQ(soak::clock(0), "0.0 s (0:00)");
  // 2283.04 + 0.05 is cut to 2283, which is 38 minutes (2280 s) and 3 seconds.
  EXPECT_EQ(soak::clock(2283.04), "2283.0 s (38:03)");
  EXPECT_EQ(soak::clock(599.99999), "600.0 s (10:00)");
}

TEST_F(ShopWatchTest, ATableOverItsSlotsIsReportedOnceWithTheTableAndTheSlot) {
  GameObject& meja = object("Meja", {0, 0.5f, 0}, "Meja");
  auto& table = meja.addComponent<game::Table>();
  // The table stands at height 0.5, so the slots end up at (-0.5, 1.25, 0) and (0.5, 1.25, 0),
  // exactly where the goods are put.
  for (float x : {-0.5f, 0.5f}) {
    GameObject& slot = world.createObject(x < 0 ? "Slot0" : "Slot1", &meja);
    slot.transform().setLocalPosition({x, 0.75f, 0});
    table.posisiItem.emplace_back(slot);
  }
  // Three goods on two slots, two of them in the first.
  for (float x : {-0.5f, -0.5f, 0.5f}) table.storedItems.emplace_back(object("Ban", {x, 1.25f, 0}));
  // Starts at time 0, which puts the first check at 1.0 s, the time in the message below.
  watch();
  seconds(1);
  ASSERT_EQ(watch().messages(Rule::TableSlots).size(), 2u);
  EXPECT_EQ(watch().messages(Rule::TableSlots)[0], "[1.0 s (0:01)] table Meja holds 3 goods on 2 slots");
  EXPECT_THAT(watch().messages(Rule::TableSlots)[1], HasSubstr("] slot Meja/Slot0 holds 2 goods: Ban#"));
  seconds(5);
  EXPECT_EQ(watch().occurrences(Rule::TableSlots), 2u);
  // Two breaks, table and slot, at each of six checks.
  EXPECT_EQ(watch().breaks(Rule::TableSlots), 12u);
  EXPECT_EQ(watch().messages(Rule::TableSlots).size(), 2u);
  onlyBroken(Rule::TableSlots);
}

// Both bikes are within 1.2 m of the only stand, so the same scene breaks both halves of the rule.
// The count is compared before the stands are walked, which fixes the order of the messages.
TEST_F(ShopWatchTest, MoreBikesThanStandsAndTwoOnOneStandAreReported) {
  object("Paddock", {-10, 0, 0}, "Paddock").addComponent<game::Paddock>();
  for (float z : {0.0f, 0.5f}) object("Motor", {-10, 0, z}, "Motor").addComponent<game::ServiceMotorBan>();
  watch();
  seconds(1);
  const auto& m = watch().messages(Rule::BikesAndStands);
  ASSERT_EQ(m.size(), 2u) << ::testing::PrintToString(m);
  EXPECT_THAT(m[0], HasSubstr("] 2 bikes for 1 stands: Motor#"));
  EXPECT_THAT(m[1], HasSubstr("] stand Paddock has 2 bikes on it: Motor#"));
}

TEST_F(ShopWatchTest, ANewcomerBesideAFinishedBikeOnItsStandIsAHandoverNotAPileUp) {
  object("Paddock", {-10, 0, 0}, "Paddock").addComponent<game::Paddock>();
  // A second stand, so that two bikes do not outnumber the stands. At 4 m it is too far off for
  // either bike to count as standing on it.
  object("Paddock", {-10, 0, 4}, "Paddock").addComponent<game::Paddock>();
  GameObject& done = object("Motor", {-10, 0, 0}, "Motor");
  auto& timer = world.createObject("Waktu", &done).addComponent<engine::ui::Text>();
  auto& finished = done.addComponent<game::ServiceMotorBan>();
  finished.Timer = &timer;
  timer.text = "Service Sudah Beres!";
  // Held at its last moments: no countdown rewrites the timer.
  finished.setEnabled(false);
  object("Motor", {-10, 0, 0.5f}, "Motor").addComponent<game::ServiceMotorBan>();
  watch();
  seconds(3);
  EXPECT_EQ(watch().breaks(Rule::BikesAndStands), 0u)
      << ::testing::PrintToString(watch().messages(Rule::BikesAndStands));
  // The overlap is there at the checks of seconds 1, 2 and 3 but counts once. The comma after the
  // 1 keeps 10 or 12 from matching.
  EXPECT_THAT(watch().census(), HasSubstr("newcomers beside a finished bike on its stand 1,"));
}

// Money at the counter, a shopper and the balance, as the game sets them up.
class PaymentWatchTest : public ShopWatchTest {
 protected:
  // The player stands about 36 m from the drop point, away from the money. moneyTags matches the
  // template's tag, without which the watcher would look for no pickups at all.
  void SetUp() override {
    ShopWatchTest::SetUp();
    GameObject& uang = world.createTemplate("Uang");
    uang.setTag("Uang");
    drop = &object("TitikUang", {0, 0, -10});
    auto& manager = object("GameManager", {}).addComponent<game::GameManagers>();
    manager.moneyPrefab = &uang;
    manager.moneyDropLocation = drop;
    object("Player", {20, 0, 20}, "Player").addComponent<game::Magnet>().moneyTags = "Uang";
    // Game time is 0.1 s after this, before a watcher exists, so the first watched frame ends at
    // 0.2 s.
    world.tick(kFrame);  // the carry stack claims its instance at start
  }
  // With an empty inventory the watcher tracks the shopper as not ready, which is the only
  // difference between the paying tests.
  game::CustomerAI& shopper(bool carrying) {
    auto& c = object("Pelanggan", {5, 0, 5}, "Customer").addComponent<game::CustomerAI>();
    if (carrying) c.inventory.emplace_back(object("Ban", {5, 1, 5}));
    return c;
  }
  // The shopper leaves and pays in one frame, as paying does.
  void pays(game::CustomerAI& c) {
    // Both happen after the watcher's look before the tick, so it has noted what the shopper held
    // and then finds the shopper gone and the money there in the same frame.
    frame([&] {
      world.destroy(c.gameObject());
      game::GameManagers::instance->AddMoney(game::CustomerAI::kPrice);
    });
  }
  GameObject* drop = nullptr;
};

TEST_F(PaymentWatchTest, AShopperCarryingAGoodMayPay) {
  game::CustomerAI& c = shopper(true);
  watch();
  frame();
  pays(c);
  // Long enough for the slower checks to run once, so that onlyBroken says something about them as
  // well.
  seconds(1);
  onlyBroken(Rule::Payments);
  EXPECT_EQ(watch().breaks(Rule::Payments), 0u) << ::testing::PrintToString(watch().messages(Rule::Payments));
  EXPECT_THAT(watch().census(), HasSubstr("payments at the counter 1,"));
}

// One message, not two: the pickup at the counter accounts for the rise of the balance, and only
// the missing good is left to report.
TEST_F(PaymentWatchTest, AnEmptyHandedShopperPayingIsMoneyForNothing) {
  game::CustomerAI& c = shopper(false);
  watch();
  frame();
  pays(c);
  const auto& m = watch().messages(Rule::Payments);
  ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(m);
  EXPECT_THAT(m[0], HasSubstr("] 1 payment(s) at the counter, but only 0 shopper(s) carrying a good left in this "
                              "frame; shoppers that left: Pelanggan#"));
  EXPECT_THAT(m[0], HasSubstr(" (empty-handed)"));
}

// Two frames, two different tests: first the balance rises with nothing to explain it, then a
// pickup lies about 13 m from the drop point, which makes it a service's money with no bike to go
// with it.
TEST_F(PaymentWatchTest, MoneyFromNowhereIsReported) {
  watch();
  frame([] { engine::Prefs::setInt(game::keys::PlayerMoney, 100); });
  // A pickup away from the counter with no bike leaving beside it.
  frame([&] { world.instantiate(*world.findTemplate("Uang"), {3, 0, 3}, engine::Quat::identity()); });
  const auto& m = watch().messages(Rule::Payments);
  ASSERT_EQ(m.size(), 2u) << ::testing::PrintToString(m);
  EXPECT_EQ(m[0], "[0.2 s (0:00)] balance rose by 100 (0 -> 100) but only 0 is accounted for (0 payment(s) at the "
                  "counter, 0 coins banked)");
  EXPECT_EQ(m[1], "[0.3 s (0:00)] money pickup appeared at (3.0, 0.0, 3.0) with no finished service leaving there; "
                  "bikes that left: none");
}

TEST_F(PaymentWatchTest, BankedCoinsExplainTheBalance) {
  watch();
  // The log line has to come inside the frame, as the look before the tick clears the log. Its 12
  // coins equal the rise, and only a larger rise is a break.
  frame([] {
    engine::Prefs::setInt(game::keys::PlayerMoney, 12);
    engine::log::info("Player received 12 money. Total money: 12");
  });
  EXPECT_EQ(watch().breaks(Rule::Payments), 0u) << ::testing::PrintToString(watch().messages(Rule::Payments));
}

// The bike is 10 m from its stand, far beyond the 1.2 m that count as parked, so its minute runs
// from the start.
TEST_F(ShopWatchTest, ABikeStandingStillAwayFromItsStandIsReportedAfterAMinute) {
  object("Paddock", {10, 0, 0}, "Paddock").addComponent<game::Paddock>();
  // Without a navigation agent the bike never moves.
  object("Motor", {0, 0, 0}, "Motor").addComponent<game::ServiceMotorBan>();
  watch();
  seconds(59);
  EXPECT_EQ(watch().breaks(Rule::Standstill), 0u);
  // Ends at 61.5 s, past the first check at which more than 60 s have gone by.
  seconds(2.5);
  const auto& m = watch().messages(Rule::Standstill);
  ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(m);
  EXPECT_THAT(m[0], HasSubstr("] bike Motor#"));
  EXPECT_THAT(m[0], HasSubstr(" has stood still at (0.0, 0.0, 0.0) since 0.0 s (0:00), 10.0 m from its stand Paddock"));
  seconds(30);
  // Each later check breaks the rule again under the same label, which adds breaks but no
  // occurrence.
  EXPECT_EQ(watch().occurrences(Rule::Standstill), 1u);
}

// At 0.3 m from the middle the bike is parked, so each check restarts its minute and 90 s never
// add up to a standstill.
TEST_F(ShopWatchTest, ABikeWaitingOnItsOwnStandIsAtItsGoal) {
  object("Paddock", {0, 0, 0}, "Paddock").addComponent<game::Paddock>();
  object("Motor", {0.3f, 0, 0}, "Motor").addComponent<game::ServiceMotorBan>();
  watch();
  seconds(90);
  EXPECT_EQ(watch().breaks(Rule::Standstill), 0u) << ::testing::PrintToString(watch().messages(Rule::Standstill));
}

TEST_F(ShopWatchTest, AShopperStuckBesideItsTableIsReportedWithItsState) {
  GameObject& meja = object("Meja", {0, 0.5f, 0}, "Meja");
  auto& table = meja.addComponent<game::Table>();
  table.storedItems.emplace_back(object("Ban", {0, 1.25f, 0}));
  // No agent: it chooses the table and never gets there.
  object("Pelanggan", {3, 0, 0}, "Customer").addComponent<game::CustomerAI>();
  watch();
  // The distance in the message includes height: from (3, 0, 0) to the table at (0, 0.5, 0) is
  // 3.04 m, shown as 3.0.
  seconds(61.5);
  const auto& m = watch().messages(Rule::Standstill);
  ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(m);
  EXPECT_THAT(m[0], HasSubstr("] shopper Pelanggan#"));
  EXPECT_THAT(m[0], HasSubstr("has stood still at (3.0, 0.0, 0.0) since 0.0 s (0:00), empty-handed, its table Meja "
                              "(1 goods) 3.0 m from its body point"));
}

TEST_F(ShopWatchTest, ThePlayerHalfAMetreBelowWhereItStartedIsBelowTheFloor) {
  GameObject& player = object("Player", {0, 0.05f, 0}, "Player");
  // Has to come before the move: the floor is taken here as 0.05, which puts the limit at -0.45.
  watch();
  player.transform().setPosition({0, -0.4f, 0});
  seconds(1);
  EXPECT_EQ(watch().breaks(Rule::Floor), 0u);
  // Below for a single frame, then put back: still seen.
  frame([&] { player.transform().setPosition({0, -3, 2}); });
  // Put back well before the check at 2.0 s, so only the look after every tick can have seen the
  // fall.
  player.transform().setPosition({0, 0.05f, 0});
  seconds(1);
  ASSERT_EQ(watch().messages(Rule::Floor).size(), 1u);
  EXPECT_EQ(watch().messages(Rule::Floor)[0], "[1.1 s (0:01)] the player Player is below the floor at (0.0, -3.0, 2.0)");
  EXPECT_EQ(watch().breaks(Rule::Floor), 1u);
}

// The first block closes at 600 s with nothing earned. The 8 coins arrive just after 700 s and
// fall into the second, which closes at 1200 s. The log line explains the rise, so the Payments
// rule stays unbroken.
TEST_F(ShopWatchTest, TenMinutesWithoutEarningsAreReportedPerBlock) {
  watch();
  seconds(700);
  frame([] {
    engine::Prefs::setInt(game::keys::PlayerMoney, 8);
    engine::log::info("Player received 8 money. Total money: 8");
  });
  seconds(500);
  watch().finish();
  EXPECT_EQ(watch().blocks(), (std::vector<int>{0, 8}));
  ASSERT_EQ(watch().messages(Rule::Earnings).size(), 1u);
  EXPECT_EQ(watch().messages(Rule::Earnings)[0],
            "[600.0 s (10:00)] earned 0 coins from 0.0 s (0:00) to 600.0 s (10:00) (balance now 0)");
  onlyBroken(Rule::Earnings);
}

TEST_F(ShopWatchTest, ARemovedShopperLeftOnTheCashierListIsReported) {
  auto& kasir = object("Kasir", {}, "KASIR").addComponent<game::Kasir>();
  // This reference outlives the shopper and then tests false, which is the kind of entry the rule
  // looks for.
  const engine::Ref<game::CustomerAI> shopper(
      object("Pelanggan", {5, 0, 5}, "Customer").addComponent<game::CustomerAI>());
  watch();
  frame([&] { world.destroy(shopper->gameObject()); });
  // Held on to after its removal, the way a cashier that misses the removal would.
  ASSERT_FALSE(shopper);
  kasir.customersInKasir.push_back(shopper);
  // With the frame above this makes ten frames, just up to the first check at 1.0 s.
  seconds(0.9);
  watch().finish();
  const auto& m = watch().messages(Rule::CashierList);
  ASSERT_EQ(m.size(), 2u) << ::testing::PrintToString(m);
  EXPECT_EQ(m[0], "[1.0 s (0:01)] the cashier Kasir lists 1 removed shopper(s) among 1");
  // Added by finish as a summary and not by a check, so there are two messages for one break.
  EXPECT_EQ(m[1], "at most 1 removed shoppers listed at once, at 1.0 s (0:01)");
}

class HandsWatchTest : public ShopWatchTest {
 protected:
  // The carry anchor ends up at height 2.9 and the reach point at (0, 0.55, 0.8), about 0.48 m
  // from where the money test lays its pickup.
  void SetUp() override {
    ShopWatchTest::SetUp();
    GameObject& player = object("Player", {0, 0.05f, 0}, "Player");
    anchor = &world.createObject("TitikBawa", &player);
    anchor->transform().setLocalPosition({0, 2.85f, 0});
    magnet = &player.addComponent<game::Magnet>();
    GameObject& hands = world.createObject("TitikJangkau", &player);
    hands.transform().setLocalPosition({0, 0.5f, 0.8f});
    magnet->player = anchor;
    magnet->reachPoint = &hands;
    magnet->moneyTags = "Uang";
    magnet->pickupSpeed = 0.2f;
  }
  GameObject* anchor = nullptr;
  game::Magnet* magnet = nullptr;
};

TEST_F(HandsWatchTest, AGoodRidingOnTheAnchorOutsideTheStackIsReported) {
  magnet->itemTags = {"Ban"};
  GameObject& carried = object("Ban1", {0.5f, 0.3f, 0}, "Ban");
  // Covers the check at 1.0 s with the good properly in the stack, so the anchor's child alone is
  // shown to be no break.
  seconds(1.5);
  ASSERT_EQ(magnet->itemsInStack.size(), 1u);
  EXPECT_EQ(carried.parent(), anchor);
  EXPECT_EQ(watch().breaks(Rule::Hands), 0u);
  // Let go of and never taken back (the stack no longer looks for tyres).
  magnet->itemTags.clear();
  // Empties the list only. The good stays a child of the anchor and keeps its tag, which is the
  // state the rule reports at the checks of seconds 2, 3 and 4.
  magnet->itemsInStack.clear();
  seconds(3);
  ASSERT_EQ(watch().messages(Rule::Hands).size(), 1u) << ::testing::PrintToString(watch().messages(Rule::Hands));
  EXPECT_THAT(watch().messages(Rule::Hands)[0], HasSubstr("the good Player/TitikBawa/Ban1 rides on Player/TitikBawa"));
  EXPECT_EQ(watch().occurrences(Rule::Hands), 1u);
}

// Runs the same pickup twice, first with the stack working and then with it disabled, so the two
// halves differ only in whether the money is taken.
TEST_F(HandsWatchTest, MoneyTheEmptyHandsLeaveWithinReachIsReported) {
  game::Magnet::instance = magnet;
  // Taken as soon as it is in reach: nothing to report.
  object("Uang", {0, 0.08f, 0.9f}, "Uang");
  seconds(2);
  EXPECT_TRUE(world.findAllWithTag("Uang").empty());
  EXPECT_EQ(watch().breaks(Rule::Hands), 0u);
  // Hands that do not take it: reported once however long it lies there.
  magnet->setEnabled(false);
  // Laid down at 2.0 s: the check at 3.0 s only notes it, and the one at 4.0 s is the first to
  // report it.
  object("Uang", {0, 0.08f, 0.9f}, "Uang");
  seconds(4);
  ASSERT_EQ(watch().messages(Rule::Hands).size(), 1u) << ::testing::PrintToString(watch().messages(Rule::Hands));
  EXPECT_THAT(watch().messages(Rule::Hands)[0],
              HasSubstr("Uang at (0.0, 0.1, 0.9) has lain within the empty hands' reach for a whole second"));
  // The pickup does not move, so its path and position give the same key at each check. Its height
  // of 0.08 is shown as 0.1.
  EXPECT_EQ(watch().occurrences(Rule::Hands), 1u);
}

}  // namespace
