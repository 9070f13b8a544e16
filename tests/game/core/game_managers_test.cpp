// The game manager: the balance label follows the store, the shop opens and closes with its
// gate, money changes refuse overdrafts and never wrap, payments drop pickups, sounds by index.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/player/magnet.h"
#include "tests/game/core/workshop_fixture.h"

namespace {

using engine::Prefs;
using engine::Vec3;
using gametest::kFrame;
using gametest::Workshop;

// The label follows the store through the manager's frame update, so each step is checked after a
// tick. With no "PlayerMoney" key stored, the manager's own money value of 75 is shown.
TEST(GameManagers, ABalanceWrittenElsewhereShowsOnTheNextFrame) {
  Workshop w;
  w.manager->money = 75;  // the designer's value counts while the key is absent
  w.world.tick(kFrame);
  EXPECT_EQ(w.moneyText->text, "75");
  Prefs::setInt("PlayerMoney", 1234);
  // The write to the store does not push anything to the label: it still reads 75 until the next
  // tick picks up 1234.
  EXPECT_EQ(w.moneyText->text, "75");
  w.world.tick(kFrame);
  EXPECT_EQ(w.moneyText->text, "1234");
  EXPECT_EQ(w.manager->money, 1234);
}

TEST(GameManagers, UnsetHudWidgetsAreReportedOnceAndTheMirrorStillFollowsTheStore) {
  Workshop w;
  w.manager->btnStatusToko = {w.closedButton};  // the open-shop button left out
  w.manager->StatusToko = nullptr;
  // The capture covers all three frames and the whole list of lines is compared, so a warning
  // repeated on each frame would fail the test.
  engine::LogCapture log;
  Prefs::setInt("PlayerMoney", 900);
  w.world.runFrames(3, kFrame);
  EXPECT_EQ(w.manager->money, 900);
  EXPECT_EQ(w.moneyText->text, "900");
  EXPECT_TRUE(w.closedButton->activeSelf());
  EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{
                             {engine::LogLevel::Warning,
                              "GameManagers: btnStatusToko needs two buttons, and StatusToko and moneyText a label each."}}));
}

TEST(GameManagers, ToggleOpensAndClosesTheShopWithItsGate) {
  Workshop w;
  w.world.tick(kFrame);
  EXPECT_FALSE(w.manager->isShopOpen);
  EXPECT_EQ(w.statusText->text, "Toko Tutup");
  EXPECT_TRUE(w.closedButton->activeSelf());
  EXPECT_FALSE(w.openButton->activeSelf());

  // The flag and the gate's two booleans change inside the call, while the status label and the
  // buttons are checked after a tick, since the frame update sets them.
  w.manager->ToggleShopStatus();
  EXPECT_TRUE(w.manager->isShopOpen);
  EXPECT_TRUE(w.gate->getBool("buka"));
  EXPECT_FALSE(w.gate->getBool("tutup"));
  w.world.tick(kFrame);
  EXPECT_EQ(w.statusText->text, "Toko Buka");
  EXPECT_FALSE(w.closedButton->activeSelf());
  EXPECT_TRUE(w.openButton->activeSelf());

  w.manager->ToggleShopStatus();
  EXPECT_FALSE(w.gate->getBool("buka"));
  EXPECT_TRUE(w.gate->getBool("tutup"));
  w.world.tick(kFrame);
  EXPECT_EQ(w.statusText->text, "Toko Tutup");
}

TEST(GameManagers, UpdateMoneyRefusesASpendLargerThanTheBalanceSilently) {
  Workshop w;
  Prefs::setInt("PlayerMoney", 100);
  w.world.tick(kFrame);
  // Empties the list of played sounds, so that the check after the refused spend sees nothing from
  // before it.
  w.sounds();
  w.manager->UpdateMoney(-150);
  EXPECT_EQ(w.storedMoney(), 100);
  EXPECT_EQ(w.moneyText->text, "100");
  EXPECT_TRUE(w.sounds().empty());

  // Spending exactly the balance is allowed: 100 - 100 leaves 0. No tick runs before the label is
  // read, so UpdateMoney has to refresh it by itself. A spend plays "click", and an amount of zero
  // counts as a credit and plays "coin".
  w.manager->UpdateMoney(-100);
  EXPECT_EQ(w.storedMoney(), 0);
  EXPECT_EQ(w.moneyText->text, "0");
  EXPECT_EQ(w.sounds(), (std::vector<std::string>{"click"}));
  w.manager->UpdateMoney(0);
  EXPECT_EQ(w.sounds(), (std::vector<std::string>{"coin"}));
}

TEST(GameManagers, UpdateMoneyChargesTheStoredBalanceNotAStaleMirror) {
  Workshop w;
  Prefs::setInt("PlayerMoney", 3000);
  w.world.tick(kFrame);
  // Another part spends within the same frame, before the mirror refreshes.
  Prefs::setInt("PlayerMoney", 1000);
  // The mirror still holds 3000 here while the store holds 1000. Charging the store gives 1000 -
  // 500 = 500; charging the mirror would write 2500 and bring back money already spent.
  w.manager->UpdateMoney(-500);
  EXPECT_EQ(w.storedMoney(), 500);
  w.manager->UpdateMoney(-600);
  EXPECT_EQ(w.storedMoney(), 500);
}

// Mended: a credit near the top of the int range used to wrap into a negative balance
// (AddMoney) or be thrown away as an overdraft (UpdateMoney); both now saturate.
TEST(GameManagers, CreditsNearTheTopOfTheIntRangeSaturateInsteadOfWrapping) {
  Workshop w;
  Prefs::setInt("PlayerMoney", INT_MAX - 10);
  w.world.tick(kFrame);
  // Only 10 fits below INT_MAX, so a credit of 50 would overflow by 40, which is undefined for a
  // signed int. The sum has to be limited before it is formed. The AddMoney call then starts from
  // INT_MAX itself, with no room left.
  w.manager->UpdateMoney(50);
  EXPECT_EQ(w.storedMoney(), INT_MAX);
  w.manager->AddMoney(50);
  EXPECT_EQ(w.storedMoney(), INT_MAX);
  EXPECT_EQ(w.manager->money, INT_MAX);
  w.world.tick(kFrame);
  EXPECT_EQ(w.moneyText->text, "2147483647");
}

// Mended: a stored negative balance showed as is and payments built on it; AddMoney with
// INT_MIN drove the balance to INT_MIN.
TEST(GameManagers, ANegativeStoredBalanceShowsAsZeroWithOneWarningAndPaymentsStartFromZero) {
  // One ordinary negative value and the extreme one, whose negation does not fit an int. Each gets
  // its own workshop and so its own fresh store.
  for (int stored : {-500, INT_MIN}) {
    Workshop w;
    Prefs::setInt("PlayerMoney", stored);
    engine::LogCapture log;
    w.world.runFrames(3, kFrame);
    EXPECT_EQ(w.moneyText->text, "0") << stored;
    EXPECT_EQ(w.manager->money, 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Saved setting \"PlayerMoney\" holds " + std::to_string(stored) +
                                                    ", less than its least value 0; read as 0, and the stored value is "
                                                    "kept until the key is written"});
    // storedMoney reads the key without a least value, so it returns the raw number and can tell a
    // balance read as 0 from one rewritten as 0.
    EXPECT_EQ(w.storedMoney(), stored) << "reading alone changes nothing";
    // The payment builds on the 0 that was read, not on the raw value: from -500 the result is 50,
    // not -450. This write is what replaces the negative number in the store.
    w.manager->AddMoney(50);
    EXPECT_EQ(w.storedMoney(), 50);
    w.world.tick(kFrame);
    EXPECT_EQ(w.moneyText->text, "50");
  }
}

TEST(GameManagers, ABalanceNeverGoesBelowZeroOnTheWayDown) {
  struct Case {
    int stored;
    int amount;
    int expected;
  };
  // AddMoney stops at both ends instead of refusing. 100 plus INT_MIN ends at 0; -500 plus 20
  // starts from 0 and gives 20; INT_MIN plus INT_MAX gives INT_MAX, where a plain sum would be -1.
  const Case cases[] = {{100, INT_MIN, 0}, {0, INT_MIN, 0}, {INT_MAX, INT_MIN, 0}, {100, -30, 70},
                        {100, -100, 0},    {-500, 20, 20},  {INT_MIN, INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    Workshop w;
    Prefs::setInt("PlayerMoney", c.stored);
    // No frame runs between the store write and this call, so the balance must come from the
    // store, and the mirror must be updated within the call.
    w.manager->AddMoney(c.amount);
    EXPECT_EQ(w.storedMoney(), c.expected) << c.stored << " + " << c.amount;
    EXPECT_EQ(w.manager->money, c.expected);
  }
  // The spending path refuses an overdraft instead, also from a negative stored balance.
  Workshop w;
  Prefs::setInt("PlayerMoney", -500);
  w.manager->UpdateMoney(-10);
  EXPECT_EQ(w.storedMoney(), -500) << "refused: nothing written";
  w.manager->UpdateMoney(10);
  EXPECT_EQ(w.storedMoney(), 10);
}

// A workshop with a magnet whose effect list has one or two entries. The second entry is the one a
// payment uses as its drop effect, so leaving it out tests a list that is too short. The static
// instance is set before AddMoney is called.
struct WithMagnet : Workshop {
  engine::GameObject* effectTemplate = nullptr;
  explicit WithMagnet(bool withDropEffect) {
    auto& m = world.createObject("Player");
    auto& magnet = m.addComponent<game::Magnet>();
    magnet.setEnabled(false);  // only its effect list is wanted here
    auto& banked = world.createTemplate("UangMasuk");
    magnet.Particle.emplace_back(&banked);
    if (withDropEffect) {
      effectTemplate = &world.createTemplate("UangJatuh");
      effectTemplate->setTag("Effect");
      magnet.Particle.emplace_back(effectTemplate);
    }
    game::Magnet::instance = &magnet;
  }
};

TEST(GameManagers, AddMoneyCreditsAndDropsOnePickupWithTheDropEffectWhenThereIsOne) {
  for (bool withEffect : {true, false}) {
    WithMagnet w(withEffect);
    Prefs::setInt("PlayerMoney", 20);
    w.world.tick(kFrame);
    w.sounds();
    // One payment drops one pickup, whatever the amount, and plays no sound. The tag search finds
    // the created copy but not the template carrying the same tag.
    w.manager->AddMoney(50);
    EXPECT_EQ(w.storedMoney(), 70);
    EXPECT_TRUE(w.sounds().empty());
    auto pickups = w.world.findAllWithTag("Money");
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->transform().position(), w.dropPoint->transform().position());
    auto effects = w.world.findAllWithTag("Effect");
    ASSERT_EQ(effects.size(), withEffect ? 1u : 0u);
    if (withEffect) {
      EXPECT_EQ(effects[0]->transform().position(), w.dropPoint->transform().position());
      // The effect lives for about 5 seconds: it is still there at 4.9 and gone at 5.1, which
      // leaves room for frame rounding. The pickup has no such limit and stays.
      w.world.runSeconds(4.9, kFrame);
      EXPECT_EQ(w.world.findAllWithTag("Effect").size(), 1u);
      w.world.runSeconds(0.2, kFrame);
      EXPECT_TRUE(w.world.findAllWithTag("Effect").empty());
      EXPECT_EQ(w.world.findAllWithTag("Money").size(), 1u);
    }
  }
}

TEST(GameManagers, DropMoneyStacksPickupsOneHundredthApart) {
  Workshop w;
  w.world.tick(kFrame);
  // The drop point is at height 0.5, so the three pickups lie at 0.50, 0.51 and 0.52. Position
  // comes from the drop point, but the turn of 90 degrees comes from the template and must survive
  // the copy.
  w.manager->DropMoney(3);
  auto pickups = w.world.findAllWithTag("Money");
  ASSERT_EQ(pickups.size(), 3u);
  const Vec3 at = w.dropPoint->transform().position();
  for (size_t i = 0; i < 3; ++i) {
    const Vec3 p = pickups[i]->transform().position();
    EXPECT_FLOAT_EQ(p.x, at.x);
    EXPECT_FLOAT_EQ(p.y, at.y + 0.01f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(p.z, at.z);
    EXPECT_NEAR(pickups[i]->transform().eulerAngles().y, 90, 1e-3);
  }
  EXPECT_EQ(pickups[0]->transform().position(), at);
}

TEST(GameManagers, PlayAudioPlaysAtTheManagerAndLogsABadIndex) {
  Workshop w;
  w.world.tick(kFrame);
  w.sounds();
  engine::LogCapture log;
  // The fixture lists seven clips, so valid indexes run from 0 to 6 and 4 is "fanfare". Below, -1
  // and 7 are the nearest values outside that range.
  w.manager->PlayAudio(4);
  const auto played = w.world.system<engine::media::AudioSystem>().played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip.name, "fanfare");
  EXPECT_EQ(played[0].position, (Vec3{0, 1, 0}));
  w.sounds();
  w.manager->PlayAudio(-1);
  w.manager->PlayAudio(7);
  EXPECT_TRUE(w.sounds().empty());
  EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Error, "Index audio tidak valid."},
                                                        {engine::LogLevel::Error, "Index audio tidak valid."}}));
}

TEST(GameManagers, ASecondManagerRemovesItselfAndAnEarlierScenesManagerCountsAsAbsent) {
  {
    // This world is destroyed at the end of the block. If its manager still counted as present,
    // the manager of the next workshop would take itself for a second one and be removed.
    Workshop earlier;
    earlier.world.tick(kFrame);
  }
  Workshop w;
  // No frame has run in this world yet, so the manager claims the instance when it is added, not
  // on its first tick.
  EXPECT_EQ(game::GameManagers::instance.get(), w.manager);
  auto& second = w.world.createObject("GameManager2");
  second.addComponent<game::GameManagers>();
  w.world.tick(kFrame);
  EXPECT_EQ(w.world.find("GameManager2"), nullptr);
  EXPECT_EQ(game::GameManagers::instance.get(), w.manager);
}

}  // namespace
