// Shop tables: which goods they take, which slot each flies to, when it counts as stored,
// how a shopper takes one off again, and that a slot is freed only by its own good leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/shopfloor/item_posisi.h"
#include "game/shopfloor/table.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectRef;
using engine::Vec3;
using game::ItemPosisi;
using game::Table;

// Builds tables whose slots are child objects with an `ItemPosisi` flag, hands them goods and
// watches two records that change at different times. A slot's flag is set as soon as a good is
// sent to it, while `storedItems` takes the good only when its flight of one second ends. Most
// tests therefore look just before or just after that second. Slots made by `table()` have no
// collider, so their flags change without trigger events; `SlotVolumeTest` adds the volumes for
// the cases that depend on goods passing through them.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setConsole(false); }

  // Slots stand 2 units apart along x at height 1, so slot 2 is at (4, 1, 0). Their yaw of 90 lets
  // a test see that a landed good takes over the slot's turn.
  Table& table(int slots, const std::string& tag = "Ban") {
    GameObject& t = world_.createObject("Meja");
    t.setTag("Meja");
    Table& tbl = t.addComponent<Table>();
    tbl.requiredItemTag = tag;
    for (int i = 0; i < slots; ++i) {
      GameObject& s = world_.createObject("Slot" + std::to_string(i), &t);
      s.transform().setPosition({2.0f * i, 1, 0});
      s.transform().setEulerAngles({0, 90, 0});
      s.addComponent<ItemPosisi>();
      tbl.posisiItem.emplace_back(s);
    }
    world_.tick(0.02);  // start: takes the slot count
    return tbl;
  }
  // Goods start at z = -3, away from every slot, so one that was never sent is known by its
  // unchanged position.
  GameObject& good(const std::string& name, const std::string& tag = "Ban") {
    GameObject& g = world_.createObject(name);
    g.setTag(tag);
    g.transform().setPosition({0, 0, -3});
    return g;
  }
  // Reads the slot's own flag, which can be set while the good is still in flight.
  static bool occupied(const Table& t, int slot) {
    return t.posisiItem[static_cast<size_t>(slot)]->getComponent<ItemPosisi>()->adaItemTerisi;
  }
  // Plain pointers in stored order, so that a whole list can be compared with the expected goods
  // at once.
  static std::vector<GameObject*> stored(const Table& t) {
    std::vector<GameObject*> out;
    for (const ObjectRef& r : t.storedItems) out.push_back(r.get());
    return out;
  }
  void seconds(double s) { world_.runSeconds(s, 0.02); }

  engine::World world_;
  // Collects messages from the fixture's creation on; tests that compare the whole text of a later
  // call clear it first.
  engine::LogCapture log_;
};

TEST_F(TableTest, GoodsFillFreeSlotsInOrderAndLandAfterOneSecond) {
  Table& t = table(3);
  // Slot 1 is marked by hand, so A gets slot 0, B skips to slot 2 and C finds nothing left.
  t.posisiItem[1]->getComponent<ItemPosisi>()->adaItemTerisi = true;
  GameObject& a = good("BanA");
  GameObject& b = good("BanB");
  GameObject& c = good("BanC");
  t.PlaceItemsOnTable({ObjectRef(a), ObjectRef(b), ObjectRef(c)});

  EXPECT_EQ(log_.texts(), (std::vector<std::string>{
                              "Trying to place items on the table.", "Placing item: BanA",
                              "Placing item: BanB", "Placing item: BanC",
                              "Table is full. Cannot place item: BanC"}));
  EXPECT_EQ(log_.texts(LogLevel::Warning),
            (std::vector<std::string>{"Table is full. Cannot place item: BanC"}));
  // No time has passed since the call: the flags are set at the start of the flight, not on
  // landing.
  EXPECT_TRUE(occupied(t, 0));
  EXPECT_TRUE(occupied(t, 2));
  EXPECT_EQ(t.GetAvailablePositionCount(t), 0);

  // The two waits enclose the landing: nothing is stored at 0.9 s, both goods are at 1.1 s.
  seconds(0.9);
  EXPECT_TRUE(t.storedItems.empty());
  seconds(0.2);
  EXPECT_EQ(stored(t), (std::vector<GameObject*>{&a, &b}));
  EXPECT_TRUE(log_.contains("Item placed on table: BanA"));
  EXPECT_NEAR(distance(a.transform().position(), Vec3(0, 1, 0)), 0, 1e-4);
  // B landed on slot 2, where x = 2 * 2 = 4.
  EXPECT_NEAR(distance(b.transform().position(), Vec3(4, 1, 0)), 0, 1e-4);
  EXPECT_NEAR(b.transform().eulerAngles().y, 90, 1e-2);
  // The refused good is left where it was.
  EXPECT_EQ(c.transform().position(), (Vec3{0, 0, -3}));
}

TEST_F(TableTest, AGoodOfAnotherKindOrAMissingOneIsSkipped) {
  Table& t = table(3, "Oli");
  GameObject& oil = good("Oli1", "Oli");
  GameObject& tyre = good("Ban1", "Ban");
  GameObject& oil2 = good("Oli2", "Oli");
  t.PlaceItemsOnTable({ObjectRef(oil), ObjectRef(tyre), ObjectRef(), ObjectRef(oil2)});
  const std::string skip = "Item tag does not match the required tag for this table. Item won't be placed.";
  // The tyre and the empty reference are each reported with the same message.
  EXPECT_EQ(log_.count(skip), 2u);
  EXPECT_FALSE(log_.contains("Placing item: Ban1"));
  seconds(1.1);
  EXPECT_EQ(stored(t), (std::vector<GameObject*>{&oil, &oil2}));
  EXPECT_TRUE(occupied(t, 0));
  // Skipped goods use up no slot: the second oil, fourth in the list, takes slot 1.
  EXPECT_TRUE(occupied(t, 1));
  EXPECT_FALSE(occupied(t, 2));
}

TEST_F(TableTest, ASecondCallWithinTheFlightSeesTheFlagsNotTheStoredList) {
  Table& t = table(2);
  GameObject& a = good("A");
  GameObject& b = good("B");
  t.PlaceItemsOnTable({ObjectRef(a), ObjectRef(b)});
  seconds(0.5);
  log_.clear();
  GameObject& c = good("C");
  t.PlaceItemsOnTable({ObjectRef(c)});
  // Halfway through the flight nothing is stored, so the refusal can only come from the two flags.
  EXPECT_EQ(log_.texts(LogLevel::Warning), (std::vector<std::string>{"Table is full. Cannot place item: C"}));
  EXPECT_TRUE(t.storedItems.empty());
}

TEST_F(TableTest, AFullStoredListRefusesEvenWithAFreeFlag) {
  Table& t = table(1);
  GameObject& a = good("A");
  t.PlaceItemsOnTable({ObjectRef(a)});
  seconds(1.1);
  // The flag now says free while the list holds one good for one slot; the list alone must be
  // enough to refuse B.
  t.posisiItem[0]->getComponent<ItemPosisi>()->adaItemTerisi = false;
  log_.clear();
  GameObject& b = good("B");
  t.PlaceItemsOnTable({ObjectRef(b)});
  EXPECT_EQ(log_.texts(LogLevel::Warning), (std::vector<std::string>{"Table is full. Cannot place item: B"}));
}

TEST_F(TableTest, AGoodRemovedDuringItsFlightNeverLands) {
  Table& t = table(2);
  GameObject& a = good("A");
  t.PlaceItemsOnTable({ObjectRef(a)});
  seconds(0.3);
  world_.destroy(a);
  // This runs to 1.3 s, past the moment at which A would have landed.
  seconds(1.0);
  EXPECT_TRUE(t.storedItems.empty());
  EXPECT_FALSE(log_.contains("Item placed on table: A"));
}

TEST_F(TableTest, TakingTheFirstGoodFreesTheSlotItStandsOn) {
  Table& t = table(3);
  GameObject& a = good("A");
  GameObject& b = good("B");
  t.PlaceItemsOnTable({ObjectRef(a), ObjectRef(b)});
  seconds(1.1);
  // Goods come off in stored order, and the slot that is freed is the one the good stands on; B's
  // slot keeps its flag.
  EXPECT_EQ(t.TakeFirstStoredItem(), &a);
  EXPECT_FALSE(occupied(t, 0));
  EXPECT_TRUE(occupied(t, 1));
  EXPECT_EQ(stored(t), (std::vector<GameObject*>{&b}));
  EXPECT_EQ(t.TakeFirstStoredItem(), &b);
  EXPECT_FALSE(occupied(t, 1));
  // An empty table gives null, so a caller has to check the result.
  EXPECT_EQ(t.TakeFirstStoredItem(), nullptr);
}

TEST_F(TableTest, ClearingForgetsTheStoredGoodsButNotTheFlags) {
  Table& t = table(1);
  GameObject& a = good("A");
  t.PlaceItemsOnTable({ObjectRef(a)});
  seconds(1.1);
  t.ClearStoredItems();
  EXPECT_TRUE(t.storedItems.empty());
  // The good still stands there. After a clear the table therefore has an empty list but no free
  // slot.
  EXPECT_TRUE(occupied(t, 0));
}

// The slot's own volume: goods are trigger boxes on kinematic bodies, as in the scene.
TEST_F(TableTest, AnUntaggedGoodLeavingItsSlotVolumeFreesIt) {
  // A lone slot without a table: the flag is driven here by the trigger events alone. Neither
  // object is moved at first, so their boxes overlap.
  GameObject& slot = world_.createObject("Slot");
  auto& volume = slot.addComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  volume.size = {0.5f, 0.5f, 0.5f};
  auto& flag = slot.addComponent<ItemPosisi>();

  GameObject& g = world_.createObject("Ban");
  g.setTag("Item");
  g.addComponent<engine::Rigidbody>().isKinematic = true;
  g.addComponent<engine::BoxCollider>().isTrigger = true;
  seconds(0.1);
  EXPECT_TRUE(flag.adaItemTerisi);

  // Clearing the flag by hand shows whether the good's continued stay sets it again.
  flag.adaItemTerisi = false;
  g.setTag("Untagged");
  seconds(0.1);
  EXPECT_FALSE(flag.adaItemTerisi);  // only "Item" goods mark the slot while they stay
  // Set by hand once more, because the untagged good would not do it; leaving must clear it
  // whatever the tag.
  flag.adaItemTerisi = true;
  g.transform().setPosition({5, 0, 0});
  seconds(0.1);
  EXPECT_FALSE(flag.adaItemTerisi);
}

// Slots with trigger volumes and goods as small trigger boxes on kinematic bodies, as in the
// scene: goods fly into their slots from the west end of the table, across the slots before
// theirs, tagged "Untagged" as the carry stack tags them when it hands them over.
class SlotVolumeTest : public TableTest {
 protected:
  // The yaw goes back to 0 so that the 0.6 side of the box lies along x. With slots 2 units apart
  // this leaves gaps of 1.4 between volumes, and a good in flight enters and leaves each one
  // separately.
  Table& volumes(int slots) {
    Table& t = table(slots);
    for (const ObjectRef& slot : t.posisiItem) {
      slot->transform().setEulerAngles({0, 0, 0});
      auto& box = slot->addComponent<engine::BoxCollider>();
      box.isTrigger = true;
      box.size = {0.6f, 0.5f, 0.9f};
    }
    return t;
  }
  std::vector<ObjectRef> deliver(Table& t, const std::vector<std::string>& names) {
    std::vector<ObjectRef> goods;
    for (const std::string& name : names) {
      GameObject& g = good(name);
      // West of slot 0 and at slot height, so the flight runs along x straight through the volumes
      // in between.
      g.transform().setPosition({-3, 1, 0});
      g.addComponent<engine::Rigidbody>().isKinematic = true;
      auto& box = g.addComponent<engine::BoxCollider>();
      box.isTrigger = true;
      box.size = {0.2f, 0.2f, 0.2f};
      goods.emplace_back(g);
    }
    t.PlaceItemsOnTable(goods);
    // Retagged only after the call: the table compares tags when it is asked, and "Untagged" would
    // be refused.
    for (const ObjectRef& g : goods) g->setTag("Untagged");
    return goods;
  }
  static int occupiedCount(const Table& t) {
    int n = 0;
    // A flag adds 1 when set and 0 when not.
    for (size_t i = 0; i < t.posisiItem.size(); ++i) n += occupied(t, static_cast<int>(i));
    return n;
  }
  // Goods standing within 0.1 of slot `slot`.
  static int goodsOn(const Table& t, int slot, const std::vector<ObjectRef>& goods) {
    int n = 0;
    // Goods that have been destroyed are skipped.
    for (const ObjectRef& g : goods)
      n += g && distance(g->transform().position(), t.posisiItem[static_cast<size_t>(slot)]->transform().position()) < 0.1f;
    return n;
  }
};

TEST_F(SlotVolumeTest, GoodsFlyingAcrossFilledSlotsLeaveThemOccupied) {
  Table& t = volumes(4);
  std::vector<ObjectRef> all = deliver(t, {"A", "B"});
  seconds(1.1);
  ASSERT_EQ(t.storedItems.size(), 2u);
  // C and D fly to slots 2 and 3 across the volumes of slots 0 and 1, which keep their goods.
  for (const ObjectRef& g : deliver(t, {"C", "D"})) all.push_back(g);
  // C and D are still in flight, yet all four slots must count as taken: two by standing goods,
  // two by the flags set ahead.
  seconds(0.9);
  EXPECT_EQ(t.GetAvailablePositionCount(t), 0);
  log_.clear();
  // If the passing goods had cleared slot 0 or 1, E or F would now be sent to a slot that already
  // has a good.
  for (const ObjectRef& g : deliver(t, {"E", "F"})) all.push_back(g);
  EXPECT_EQ(log_.texts(LogLevel::Warning), (std::vector<std::string>{"Table is full. Cannot place item: E",
                                                                     "Table is full. Cannot place item: F"}));
  seconds(1.5);
  EXPECT_EQ(t.storedItems.size(), 4u);
  // Exactly one good per slot rules out both a gap and two goods stacked on one slot. E and F stay
  // at x = -3 and are not counted.
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(goodsOn(t, slot, all), 1) << "slot " << slot;
  EXPECT_EQ(occupiedCount(t), 4);
}

TEST_F(SlotVolumeTest, AGoodTakenAwayFreesOnlyItsOwnSlotWhateverItFliesPast) {
  Table& t = volumes(3);
  const std::vector<ObjectRef> goods = deliver(t, {"A", "B", "C"});
  seconds(1.1);
  // The shopper takes A from slot 0 and carries it off east, across slots 1 and 2.
  GameObject* taken = t.TakeFirstStoredItem();
  ASSERT_EQ(taken, goods[0].get());
  EXPECT_FALSE(occupied(t, 0));
  // x = 2 is the centre of slot 1 and x = 4 that of slot 2; x = 8 is past the table. The pause
  // after each move lets the physics notice the entry or exit.
  taken->transform().setPosition({2, 1, 0});
  seconds(0.1);
  taken->transform().setPosition({4, 1, 0});
  seconds(0.1);
  taken->transform().setPosition({8, 1, 0});
  seconds(0.1);
  EXPECT_FALSE(occupied(t, 0));
  // Slots 1 and 2 saw a foreign good come and go while their own stayed, so they remain taken.
  EXPECT_TRUE(occupied(t, 1));
  EXPECT_TRUE(occupied(t, 2));
  EXPECT_EQ(t.GetAvailablePositionCount(t), 1);
}

TEST_F(SlotVolumeTest, ASlotWhoseGoodIsRemovedIsFreedThoughNoExitComes) {
  Table& t = volumes(2);
  const std::vector<ObjectRef> goods = deliver(t, {"A", "B"});
  seconds(1.1);
  // A destroyed good sends no exit event, so the slot has to find out by itself that its good is
  // gone.
  world_.destroy(*goods[1].get());
  seconds(0.1);
  EXPECT_TRUE(occupied(t, 0));
  EXPECT_FALSE(occupied(t, 1));
}

TEST_F(SlotVolumeTest, AGoodRemovedDuringItsFlightLeavesItsSlotFree) {
  Table& t = volumes(2);
  const std::vector<ObjectRef> goods = deliver(t, {"A"});
  seconds(0.3);
  // The slot is already reserved although the good has not arrived.
  ASSERT_TRUE(occupied(t, 0));
  world_.destroy(*goods[0].get());
  seconds(0.1);
  EXPECT_FALSE(occupied(t, 0));
  // The reservation must end with the good, or the slot would be lost for good.
  EXPECT_EQ(t.GetAvailablePositionCount(t), 2);
}

}  // namespace
