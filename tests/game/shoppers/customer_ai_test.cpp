// The walking shopper: giving up without goods, choosing again when its table was emptied,
// taking a good, the wait at the cashier spot, the someone-ahead pause and the queue slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shoppers/shopper_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;
using shoptest::ShopFloor;

// Plays single shoppers through their visit on the floor that `ShopFloor` provides: choosing a
// table, taking a good, walking to the cashier spot, waiting there, paying and leaving. Most timed
// steps are checked in pairs, shortly before and shortly after the moment they are due, and money,
// pickups and the coin sound are read together to tell a paid exit from an unpaid one. Distances
// on the floor leave out the height. Shoppers that may be destroyed are followed through an
// `ObjectRef`, since a plain reference to them would dangle.
float flatDistance(Vec3 a, Vec3 b) { return engine::distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

using CustomerTest = ShopFloor;

TEST_F(CustomerTest, ShopperFindingNoGoodsLeavesUnpaidAfterTwoSeconds) {
  ObjectRef s(shopper({0, 0, 0}).gameObject());
  // The shopper is checked at 1.9 s and 2.1 s, on either side of its two seconds.
  seconds(1.9);
  EXPECT_TRUE(alive(s));
  seconds(0.2);
  EXPECT_FALSE(alive(s));
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(heardCount("coin"), 0u);
  EXPECT_EQ(pickups(), 0);
}

TEST_F(CustomerTest, EmptiedTableSendsTheShopperToAnotherTableWithGoods) {
  game::Table& a = table({0, 0, 5}, 1, "MejaA");
  game::CustomerAI& s = shopper({0, 0, 4.5f}, true);
  // A is chosen before the other tables exist, so the later change can only come from A being
  // emptied.
  ASSERT_EQ(s.selectedTable.get(), &a);
  // An empty table is added before the stocked one, so the new choice has to pass it over.
  table({-6, 0, 5}, 0, "MejaKosong");
  game::Table& b = table({6, 0, 5}, 2, "MejaB");
  a.storedItems.clear();

  frames(1);
  EXPECT_EQ(s.selectedTable.get(), &b);
  EXPECT_TRUE(s.inventory.empty());
  EXPECT_LT(flatDistance(s.navMeshAgent->destination(), b.transform().position()), 0.3f);
  // Longer than the waits of two and three seconds after which a shopper without goods leaves;
  // this one has a new aim and stays.
  seconds(5);
  EXPECT_TRUE(alive(ObjectRef(s.gameObject())));
}

TEST_F(CustomerTest, EmptiedTableWithNoGoodsLeftRemovesTheShopperUnpaidAfterThreeSeconds) {
  game::Table& a = table({0, 0, 5}, 1);
  game::CustomerAI& s = shopper({0, 0, 4.5f}, true);
  ObjectRef ref(s.gameObject());
  a.storedItems.clear();
  // Giving up at a table takes three seconds, not the two of a shopper that found no goods at all.
  seconds(2.9);
  EXPECT_TRUE(alive(ref));
  seconds(0.2);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(heardCount("coin"), 0u);
}

TEST_F(CustomerTest, TakenGoodFliesToTheHandAndTheShopperWaitsThreeSecondsBeforeWalking) {
  GameObject& spot = cashierSpot({0, 0, -8});
  game::Table& t = table({0, 0, 5}, 2);
  // Both goods are noted beforehand, because taking one removes it from the table's list.
  GameObject* first = t.storedItems[0].get();
  GameObject* second = t.storedItems[1].get();
  game::CustomerAI& s = shopper({0, 0, 4.5f});
  // Read before the good is taken; the shopper stands still during the flight, so the hand should
  // still be here a second later.
  const Vec3 hand = s.Tangan->transform().position();

  frames(1);
  // One frame moves the good from the table's list to the inventory and hangs it on the hand; only
  // its flight takes longer.
  ASSERT_EQ(s.inventory.size(), 1u);
  EXPECT_EQ(s.inventory[0].get(), first);
  ASSERT_EQ(t.storedItems.size(), 1u);
  EXPECT_EQ(t.storedItems[0].get(), second);
  EXPECT_EQ(first->parent(), s.Tangan.get());

  seconds(1.0);
  EXPECT_LT(engine::distance(first->transform().position(), hand), 0.01f);
  const Vec3 turn = first->transform().eulerAngles();
  EXPECT_NEAR(turn.x, 0, 0.5f);
  EXPECT_NEAR(turn.y, 0, 0.5f);
  // In the hand the good is rolled by 90 degrees about z.
  EXPECT_NEAR(turn.z, 90, 0.5f);

  seconds(1.8);  // 2.82 s after taking the good
  // The spot is 12.5 units from the shopper, so a destination more than 5 away from it means the
  // walk has not been ordered.
  EXPECT_GT(flatDistance(s.navMeshAgent->destination(), spot.transform().position()), 5);
  // At 3.12 s the three seconds are over and the destination is the cashier spot.
  seconds(0.3);
  EXPECT_LT(flatDistance(s.navMeshAgent->destination(), spot.transform().position()), 0.3f);
  seconds(1.0);
  // A loaded walk has its own animator flag; the plain walk and idle flags must both be off.
  EXPECT_TRUE(s.animator->getBool("AmbilBarangJalan"));
  EXPECT_FALSE(s.animator->getBool("Walk"));
  EXPECT_FALSE(s.animator->getBool("Idle"));
}

TEST_F(CustomerTest, ShopperAtTheCashierSpotFacesYaw90AndPaysOnceTenSecondsLater) {
  table({10, 0, 10}, 3);
  cashierSpot({0, 0, 0});
  game::CustomerAI& s = carrier({0.5f, 0, 0});
  ObjectRef ref(s.gameObject());

  frames(1);
  // The turn, the stop and the idle pose come in the first frame, well before the payment.
  EXPECT_NEAR(s.MySelf->transform().eulerAngles().y, 90, 0.01f);
  EXPECT_TRUE(s.navMeshAgent->isStopped);
  EXPECT_TRUE(s.animator->getBool("Idle"));
  // The clock stands at 9.92 s here and at 10.12 s after the next wait, on either side of the ten
  // seconds.
  seconds(9.9);
  EXPECT_TRUE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 0);
  seconds(0.2);
  EXPECT_FALSE(alive(ref));
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_EQ(pickups(), 1);
  EXPECT_EQ(heardCount("coin"), 1u);
  // Longer than a whole further wait, so a second payment would have shown up by now.
  seconds(12);
  EXPECT_EQ(shop.storedMoney(), 50);
  EXPECT_EQ(pickups(), 1);
}

// Money comes only with a good, whoever starts the pay-and-leave.
TEST_F(CustomerTest, PayAndLeaveWithEmptyHandsPaysNothing) {
  table({10, 0, 10}, 3);
  game::CustomerAI& s = shopper({0, 0, 0}, true);
  ObjectRef ref(s.gameObject());
  // The warning names the shopper by this path.
  const std::string path = s.gameObject().path();
  // Started directly, without a visit to the table or the cashier.
  s.startRoutine(s.WaitAndDestroy(1.0f));
  seconds(1.1);
  EXPECT_EQ(shop.storedMoney(), 0);
  EXPECT_EQ(pickups(), 0);
  EXPECT_EQ(heardCount("coin"), 0u);
  // Refusing the payment also skips the removal: the shopper is still there after its one second.
  EXPECT_TRUE(alive(ref));
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"CustomerAI: '" + path + "' carries no goods; it is not paid for."}));
}

TEST_F(CustomerTest, ShopperWithSomeoneAheadWaitsForAClearWayBeforeItsCashierWait) {
  table({10, 0, 10}, 3);
  cashierSpot({0.5f, 0, 0.5f});
  game::CustomerAI& s = carrier({0.5f, 0, 0}, true);
  s.minDistanceBetweenCustomers = 0.5f;
  game::CustomerAI& ahead = shopper({0.5f, 0, 0.7f}, true);

  // More than the full ten seconds, so no payment means that the cashier wait has not begun.
  seconds(11);
  EXPECT_EQ(shop.storedMoney(), 0);
  // This pause differs from the cashier wait, during which the agent is stopped.
  EXPECT_FALSE(s.navMeshAgent->isStopped);
  EXPECT_FALSE(s.animator->getBool("Walk"));
  EXPECT_TRUE(s.animator->getBool("Idle"));

  world.destroy(ahead.gameObject());
  // The wait starts afresh once the way is clear: unpaid after 9.9 s, paid after 10.2 s. The 11 s
  // spent behind the other shopper do not count.
  seconds(9.9);
  EXPECT_EQ(shop.storedMoney(), 0);
  seconds(0.3);
  EXPECT_EQ(shop.storedMoney(), 50);
}

TEST_F(CustomerTest, QueueSlotsAreLaidOutBehindTheCashierByTheShopperStandingOnIt) {
  table({10, 0, -10}, 3);
  const Vec3 spot{0, 0, 10};
  cashierSpot(spot);
  game::CustomerAI& c = shopper(spot, true);
  c.isInQueue = true;
  // Carriers far from the cashier set no destination of their own within the frame.
  game::CustomerAI& d = carrier({-5, 0, -5}, true);
  game::CustomerAI& e = carrier({5, 0, -5}, true);
  frames(1);

  // Every slot uses the values of the shopper doing the layout.
  const float q = static_cast<float>(c.queueNumber());
  // The first slot depends on the queue number, which is read from the shopper and not assumed.
  // With a number of 3 it lies at z = 10 - 0.3 = 9.7 and the second at 9.9.
  const Vec3 first = spot + Vec3{0, 0, -0.1f * q};
  const Vec3 second = first + Vec3{0, 0, 0.2f};
  // The tolerance of 0.05 is a quarter of the slot spacing, so neighbouring slots cannot be
  // mistaken for each other.
  EXPECT_LT(flatDistance(c.navMeshAgent->destination(), first), 0.05f);
  EXPECT_LT(flatDistance(d.navMeshAgent->destination(), second), 0.05f);
  // The third slot is measured against the second, which lies 0.2 away: it stays on the first.
  EXPECT_LT(flatDistance(e.navMeshAgent->destination(), first), 0.05f);
}

TEST_F(CustomerTest, QueueSpacingFailsLoudlyForACustomerWithoutAnAgent) {
  table({10, 0, -10}, 3);
  const Vec3 spot{0, 0, 10};
  cashierSpot(spot);
  game::CustomerAI& c = shopper(spot, true);
  c.isInQueue = true;
  GameObject& stray = world.createObject("Patung");
  // The tag alone makes this object a customer; it has no shopper component and no agent.
  stray.setTag("Customer");
  frames(1);
  EXPECT_TRUE(log.contains("CustomerAI.Update: shopper 'Patung' has no NavMeshAgent"))
      << ::testing::PrintToString(log.texts());
}

// A template missing a part the shopper needs every frame: said once, the shopper stands
// still, and nothing fails frame after frame.
struct MissingPartCase {
  const char* name;
  // Both the choice of the part to take away and the word expected in the warning.
  const char* missing;
};

class MissingPart : public ShopFloor, public ::testing::WithParamInterface<MissingPartCase> {};

TEST_P(MissingPart, IsReportedOnceAndTheShopperStandsStill) {
  game::Table& t = table({0, 0, 1}, 2);
  // The part is taken from the template before copying, so the shopper lacks it from its first
  // frame on.
  GameObject& broken = makeShopperTemplate("Rusak");
  auto& ai = *broken.getComponent<game::CustomerAI>();
  const std::string part = GetParam().missing;
  // The first two parts are references held by the shopper and are unset; the other two are
  // components and are destroyed.
  if (part == "MySelf") ai.MySelf.reset();
  if (part == "Tangan") ai.Tangan.reset();
  if (part == "Animator") world.destroy(*broken.getComponent<engine::media::Animator>());
  if (part == "NavMeshAgent") world.destroy(*broken.getComponent<engine::NavMeshAgent>());
  GameObject& s = world.instantiate(broken, {0, 0, 0.5f}, engine::Quat::identity());
  seconds(2);
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.texts());
  // Comparing the whole list of warnings shows that the message came once in two seconds of
  // frames.
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"CustomerAI: '" + s.path() + "' has no " + part + "; the shopper stands still."});
  // The table is only half a unit away and stocked, yet nothing is taken from it.
  EXPECT_EQ(t.storedItems.size(), 2u);
  EXPECT_TRUE(s.getComponent<game::CustomerAI>()->inventory.empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, MissingPart,
                         ::testing::Values(MissingPartCase{"Body", "MySelf"}, MissingPartCase{"Hand", "Tangan"},
                                           MissingPartCase{"Agent", "NavMeshAgent"},
                                           MissingPartCase{"Animator", "Animator"}),
                         [](const ::testing::TestParamInfo<MissingPartCase>& i) { return std::string(i.param.name); });

}  // namespace
