// The carry stack: what it picks up and refuses, how it hands goods to a table, the money
// it banks and the delete-stack button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"
#include "game/shopfloor/item_posisi.h"
#include "game/shopfloor/table.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;
using game::Magnet;

// Puts a Magnet on a player at the origin, lays tagged goods around it, steps frames and checks
// the carried list, the goods' parents and positions, and the captured log. The scan in each frame
// fills itemsInStack up to the capacity read from prefs; a table or the delete button empties it
// again. Money goes another way, through uangInStack into the saved balance, and only while no
// goods are carried. The log lines are compared word for word, because they tell which rule
// refused a pickup and how often.
const char* const kCapacityLine = "Cannot pick up more items. Already carrying maximum items.";
const char* const kOtherTagLine =
    "Player already holds an item with a different tag. Cannot pick up another item.";
// Worded differently from kOtherTagLine, so a test can tell a refusal of money from a refusal of
// goods.
const char* const kMoneyOtherTagLine =
    "Player is already holding an item with a different tag. Cannot pick up another item.";

// Shared base of the money and table fixtures below. No reach point is set, so distances are
// measured from the anchor, which here is the player itself.
class MagnetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    prefs_.store().close();
    player_ = &world_.createObject("Player");
    player_->setTag("Player");
    magnet_ = &player_->addComponent<Magnet>();
    magnet_->player = player_;
    magnet_->itemTags = {"Ban", "Oli", "ItemBengkel"};
    magnet_->moneyTags = "Uang";
  }

  GameObject& good(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject& g = world_.createObject(name);
    g.setTag(tag);
    g.transform().setPosition(at);
    return g;
  }
  // Writes the saved skill that the magnet reads. A test that doesn't call this has no saved value
  // and gets the default of one good.
  void capacity(int n) { engine::Prefs::setInt(game::keys::BawaItemSkill, n); }
  void frames(int n) { world_.runFrames(n, 0.02); }
  // Keeps list order, bottom of the stack first, so comparing vectors checks the order as well as
  // the members.
  std::vector<GameObject*> carried() const {
    std::vector<GameObject*> out;
    for (const ObjectRef& r : magnet_->itemsInStack) out.push_back(r.get());
    return out;
  }

  // Members are destroyed in reverse order, so the world is torn down while these prefs still
  // exist.
  engine::ScopedPrefs prefs_;
  engine::World world_;
  engine::LogCapture log_;
  GameObject* player_ = nullptr;
  Magnet* magnet_ = nullptr;
};

// A new save carries one good, the level the skill panel shows; the workshop good still
// rides whatever the capacity.
TEST_F(MagnetTest, WithoutACarrySkillOneGoodIsTaken) {
  // Both goods lie exactly one unit away, so distance cannot decide; the one created first is
  // taken.
  GameObject& first = good("Ban1", "Ban", {1, 0, 0});
  GameObject& second = good("Ban2", "Ban", {0, 0, 1});
  frames(1);
  EXPECT_EQ(magnet_->jumlahDibawa, 1);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&first}));
  EXPECT_EQ(magnet_->pickedItemTag(), "Ban");
  EXPECT_EQ(log_.count(kCapacityLine), 1u);
  EXPECT_EQ(second.parent(), nullptr);
}

TEST_F(MagnetTest, WithNoCapacityOnlyAWorkshopGoodIsTaken) {
  capacity(0);
  GameObject& tyre = good("Ban1", "Ban", {1, 0, 0});
  GameObject& special = good("Spesial", "ItemBengkel", {0, 0, 2});
  frames(1);
  // This is the capacity, not the number carried: it stays 0 although one workshop good rides.
  EXPECT_EQ(magnet_->jumlahDibawa, 0);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&special}));
  EXPECT_EQ(magnet_->pickedItemTag(), "ItemBengkel");
  // The one capacity line shows that the tyre was examined while the stack was still empty; had
  // the workshop good been taken first, the tyre would have drawn the other-tag line. Its refusal
  // does not keep the scan from reaching the workshop good.
  EXPECT_EQ(log_.count(kCapacityLine), 1u);
  // Once the special good rides, the tyre is a different kind.
  log_.clear();
  frames(1);
  EXPECT_EQ(log_.count(kOtherTagLine), 1u);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&special}));
  EXPECT_EQ(tyre.parent(), nullptr);
}

TEST_F(MagnetTest, ASecondWorkshopGoodNeverJoins) {
  // Room for five rules out capacity as the reason for the refusal.
  capacity(5);
  GameObject& first = good("A", "ItemBengkel", {1, 0, 0});
  good("B", "ItemBengkel", {0, 0, 1});
  frames(3);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&first}));
}

TEST_F(MagnetTest, AFullStackTakesNoMoreAndSaysSoEveryFrame) {
  capacity(3);
  std::vector<GameObject*> goods;
  // The goods lie at x 0, 0.5, 1, 1.5 and 2, all in reach, so only the capacity leaves two behind.
  for (int i = 0; i < 5; ++i) goods.push_back(&good("Ban" + std::to_string(i), "Ban", {0.5f * i, 0, 0}));
  frames(1);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{goods[0], goods[1], goods[2]}));
  EXPECT_EQ(log_.count(kCapacityLine), 1u);
  frames(4);
  EXPECT_EQ(carried().size(), 3u);
  // One line from the first frame plus four more: the message comes once per frame, not once for
  // each of the two goods left over.
  EXPECT_EQ(log_.count(kCapacityLine), 5u);
  EXPECT_EQ(goods[3]->parent(), nullptr);
  EXPECT_EQ(goods[4]->transform().position(), (Vec3{2, 0, 0}));
}

TEST_F(MagnetTest, RangeIsInclusiveAndThreeDimensional) {
  capacity(5);
  GameObject& edge = good("Edge", "Ban", {0, 3, 0});
  // 2.2 along two axes is about 3.11 away, just beyond the good taken at exactly 3. A check of
  // each axis by itself would wrongly accept it.
  good("Far", "Ban", {2.2f, 0, 2.2f});
  frames(1);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&edge}));
}

TEST_F(MagnetTest, AGoodOfAnotherKindIsRefusedAndStaysPut) {
  capacity(3);
  GameObject& tyre = good("Ban1", "Ban", {1, 0, 0});
  frames(1);
  ASSERT_EQ(carried(), (std::vector<GameObject*>{&tyre}));
  GameObject& oil = good("Oli1", "Oli", {0, 0, 1});
  log_.clear();
  frames(1);
  // The whole log is this one line, so the tyre already on the stack causes no message of its own.
  EXPECT_EQ(log_.texts(), (std::vector<std::string>{kOtherTagLine}));
  EXPECT_EQ(carried(), (std::vector<GameObject*>{&tyre}));
  EXPECT_EQ(oil.transform().position(), (Vec3{0, 0, 1}));
}

TEST_F(MagnetTest, WithoutAnAnchorTheStackSaysSoOnceAndTakesNothing) {
  capacity(3);
  magnet_->player = nullptr;
  good("Ban1", "Ban", {1, 0, 0});
  frames(5);
  EXPECT_TRUE(carried().empty());
  // Compares the complete log after five frames, which proves that the warning is not repeated.
  EXPECT_EQ(log_.lines(), (std::vector<engine::LogLine>{
                              {engine::LogLevel::Warning, "Magnet: player is not set; the carry stack does nothing."}}));
}

TEST_F(MagnetTest, TheStackHoversAboveThePlayerAndFollowsIt) {
  capacity(2);
  magnet_->pickupSpeed = 0.1f;
  GameObject& a = good("A", "Ban", {1, 0, 0});
  GameObject& b = good("B", "Ban", {-1, 0, 0});
  frames(30);
  EXPECT_EQ(a.parent(), player_);
  EXPECT_NEAR(distance(a.transform().position(), Vec3(0, 0, 0)), 0, 1e-3);
  // Each place in the stack is 0.5 above the one below: index 0 sits at the anchor, index 1 at
  // 0.5.
  EXPECT_NEAR(distance(b.transform().position(), Vec3(0, 0.5f, 0)), 0, 1e-3);
}

// A bay's signal lets go of the list without destroying or dropping anything, and the same
// frame's scan takes back every good still riding on the player however far it trails
// (10 m here, where the hands reach nothing): a good on the player is never left riding
// along uncounted. A loose good as far away stays where it lies.
TEST_F(MagnetTest, AServiceSignalLetsGoOfTheStackAndTheGoodsOnThePlayerComeBack) {
  capacity(2);
  GameObject& a = good("A", "Ban", {1, 0, 0});
  frames(1);
  player_->transform().setPosition({10, 0, 0});
  // Must come after the player's move: the good is a child of the player and would otherwise be
  // carried along to x 10 instead of trailing behind.
  a.transform().setPosition({0, 0, 0});
  GameObject& loose = good("B", "Ban", {0, 0, 1});
  magnet_->isServiceMotor = true;
  frames(1);
  // The signal works once: the frame that handles it also clears the flag.
  EXPECT_FALSE(magnet_->isServiceMotor);
  EXPECT_EQ(carried(), std::vector<GameObject*>{&a});
  EXPECT_EQ(magnet_->pickedItemTag(), "Ban");
  EXPECT_EQ(a.parent(), player_);
  EXPECT_FALSE(a.removalRequested());
  EXPECT_EQ(loose.parent(), nullptr);
}

// --- money ---

class MagnetMoney : public MagnetTest {
 protected:
  int balance() const { return engine::Prefs::getInt(game::keys::PlayerMoney, 0); }
};

TEST_F(MagnetMoney, MoneyWaitsUntilTheStackIsEmpty) {
  capacity(1);
  GameObject& tyre = good("Ban1", "Ban", {2, 0, 0});
  frames(1);
  ASSERT_EQ(carried().size(), 1u);
  // Held as a reference rather than a pointer, because the coin is destroyed later and alive()
  // must still be askable.
  ObjectRef coin(good("Koin", "Uang", {0.5f, 0, 0}));
  log_.clear();
  frames(1);
  EXPECT_TRUE(log_.contains("Player is within pickup radius of money item."));
  EXPECT_TRUE(log_.contains(kMoneyOtherTagLine));
  EXPECT_FALSE(log_.contains("Player picked up a money item."));
  EXPECT_TRUE(magnet_->uangInStack.empty());

  // The list is emptied at once, but the tyre is only marked for removal, so it can still be
  // queried on the next line. The following frame finds empty hands and takes the money.
  magnet_->HapusIsiSlack();
  EXPECT_TRUE(tyre.removalRequested());
  frames(1);
  EXPECT_TRUE(log_.contains("Player picked up a money item."));
  frames(150);
  EXPECT_FALSE(coin.alive());
  EXPECT_EQ(balance(), 4);
}

TEST_F(MagnetMoney, EachPickupIsBankedOnceEvenWhenListedAgain) {
  // A balance that isn't zero shows that the pickups are added to it: 100 + 3 x 4 = 112.
  engine::Prefs::setInt(game::keys::PlayerMoney, 100);
  magnet_->pickupSpeed = 0.5f;
  ObjectRef a(good("KoinA", "Uang", {0.4f, 0, 0}));
  ObjectRef b(good("KoinB", "Uang", {0, 0, 0.6f}));
  ObjectRef c(good("KoinC", "Uang", {0, 0.2f, 0}));
  frames(120);
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(c.alive());
  // The first arrival banks the whole batch; the later arrivals find nothing unpaid.
  EXPECT_EQ(balance(), 112);
  EXPECT_EQ(log_.count("Player received 12 money. Total money: 112"), 1u);
  for (const std::string& line : log_.texts()) {
    // rfind with position 0 tests for a prefix, so only payment lines are held to the two allowed
    // texts.
    if (line.rfind("Player received ", 0) != 0) continue;
    EXPECT_TRUE(line == "Player received 12 money. Total money: 112" ||
                line == "Player received 0 money. Total money: 112")
        << line;
  }
}

TEST_F(MagnetMoney, ListingSendsEveryPickupToAColumnAboveThePlayer) {
  good("KoinA", "Uang", {0.4f, 0, 0});
  good("KoinB", "Uang", {0, 0, 0.6f});
  frames(1);
  // Found for the first time: listed after the send, so the first send moves nothing and
  // the second sends the first pickup.
  EXPECT_EQ(log_.texts(), (std::vector<std::string>{
                              "Player is within pickup radius of money item.",
                              "Player picked up a money item.",
                              "Arranging money item to player.",
                              "Player is within pickup radius of money item.",
                              "Player picked up a money item.",
                              "Arranging money item to player.",
                              "Moving money item to destination: (0.00, 0.00, 0.00)",
                          }));
  log_.clear();
  frames(1);
  // Both pickups are now listed before the scan starts, and each one found sends the column again,
  // so the second place, 0.50 up, is logged twice.
  EXPECT_EQ(log_.count("Moving money item to destination: (0.00, 0.50, 0.00)"), 2u);
}

TEST_F(MagnetMoney, MoneyFartherThanOneUnitIsLeft) {
  // Money has a shorter reach than goods, which are taken from 3 units away. At 1.01 not even the
  // within-radius line appears.
  good("Koin", "Uang", {1.01f, 0, 0});
  frames(5);
  EXPECT_TRUE(log_.texts().empty());
}

// --- tables ---

class MagnetTable : public MagnetTest {
 protected:
  // Slots stand at x 5, 6, 7 and so on, all at height 1, so a good's final position tells which
  // slot it went to.
  game::Table& table(int slots, const std::string& tag) {
    GameObject& t = world_.createObject("Meja");
    t.setTag("Meja");
    auto& tbl = t.addComponent<game::Table>();
    tbl.requiredItemTag = tag;
    for (int i = 0; i < slots; ++i) {
      GameObject& s = world_.createObject("Slot" + std::to_string(i), &t);
      s.transform().setPosition({5.0f + i, 1, 0});
      s.addComponent<game::ItemPosisi>();
      tbl.posisiItem.emplace_back(s);
    }
    return tbl;
  }
  void touch(game::Table& t) {
    // PlaceItemsOnTable takes no argument and works on currentTable, so the table has to be set
    // first.
    magnet_->currentTable = &t;
    magnet_->PlaceItemsOnTable();
  }
};

TEST_F(MagnetTable, AFourSlotTableWithOneTakenGetsTheThreeBottomGoods) {
  capacity(5);
  game::Table& t = table(4, "Ban");
  // With slot 1 taken, the free slots are 0, 2 and 3, at x 5, 7 and 8. The bottom three goods fill
  // them in that order.
  t.posisiItem[1]->getComponent<game::ItemPosisi>()->adaItemTerisi = true;
  std::vector<GameObject*> goods;
  for (int i = 0; i < 5; ++i) goods.push_back(&good("Ban" + std::to_string(i), "Ban", {0.1f * i, 0, 0}));
  frames(1);
  ASSERT_EQ(carried().size(), 5u);
  log_.clear();
  touch(t);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{goods[3], goods[4]}));
  EXPECT_TRUE(magnet_->sisaItems.empty());
  EXPECT_EQ(log_.texts().back(), "Placed items on the table.");
  for (int i = 0; i < 3; ++i) {
    // Pickup goes by tag, so clearing it keeps the scan from taking a placed good back.
    EXPECT_EQ(goods[i]->tag(), "Untagged");
    EXPECT_EQ(goods[i]->parent(), nullptr);
  }
  frames(60);
  EXPECT_EQ(t.storedItems.size(), 3u);
  EXPECT_NEAR(distance(goods[0]->transform().position(), Vec3(5, 1, 0)), 0, 1e-3);
  EXPECT_NEAR(distance(goods[1]->transform().position(), Vec3(7, 1, 0)), 0, 1e-3);
  EXPECT_NEAR(distance(goods[2]->transform().position(), Vec3(8, 1, 0)), 0, 1e-3);
  EXPECT_EQ(carried(), (std::vector<GameObject*>{goods[3], goods[4]}));
}

TEST_F(MagnetTable, AStackOfAnotherKindStaysCarriedSilently) {
  capacity(2);
  game::Table& t = table(3, "Oli");
  good("Ban1", "Ban", {1, 0, 0});
  frames(1);
  log_.clear();
  touch(t);
  EXPECT_EQ(carried().size(), 1u);
  // A table that wants another tag leaves the stack alone without logging a refusal.
  EXPECT_TRUE(log_.texts().empty());
}

TEST_F(MagnetTable, ADestroyedGoodInTheListBlocksPlacement) {
  capacity(2);
  game::Table& t = table(3, "Ban");
  GameObject& a = good("A", "Ban", {1, 0, 0});
  good("B", "Ban", {0, 0, 1});
  frames(1);
  world_.destroy(a);
  frames(1);
  // The list is not pruned when a good is destroyed: the dead entry still counts. It holds back
  // the whole placement, including the living good B.
  ASSERT_EQ(magnet_->itemsInStack.size(), 2u);
  touch(t);
  EXPECT_EQ(magnet_->itemsInStack.size(), 2u);
  EXPECT_FALSE(log_.contains("Placed items on the table."));
}

// --- the delete-stack button ---

TEST_F(MagnetTest, TheDeleteButtonShowsWithGoodsAndDeletesTheStackOnce) {
  GameObject& canvas = world_.createObject("Canvas");
  GameObject& btnObject = world_.createObject("HapusItem", &canvas);
  auto& button = btnObject.addComponent<engine::ui::Button>();
  magnet_->hapusItem = &button;
  capacity(2);
  frames(1);
  EXPECT_FALSE(btnObject.activeSelf());
  // The click is already bound while the button is hidden and nothing is carried.
  EXPECT_EQ(button.listenerCount(), 1u);

  ObjectRef a(good("A", "Ban", {1, 0, 0}));
  ObjectRef b(good("B", "Ban", {0, 0, 1}));
  frames(2);
  EXPECT_TRUE(btnObject.activeSelf());
  log_.clear();
  EXPECT_TRUE(button.click());
  EXPECT_EQ(log_.count("Menghapus isi stack..."), 1u);
  // The click empties the list, hides the button and drops its listener at once; the goods
  // themselves are gone only after the next frame.
  EXPECT_TRUE(magnet_->itemsInStack.empty());
  EXPECT_FALSE(btnObject.activeSelf());
  EXPECT_EQ(button.listenerCount(), 0u);
  frames(1);
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(b.alive());

  // Carrying again binds the click once more, exactly once.
  good("C", "Ban", {1, 0, 0});
  frames(3);
  EXPECT_TRUE(btnObject.activeSelf());
  // Three frames with goods in hand still leave one listener. If each frame added another, a
  // single click would run the deletion several times.
  EXPECT_EQ(button.listenerCount(), 1u);
}

}  // namespace
