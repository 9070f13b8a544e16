// The garage's rules on a garage built in code: start-up, what the display shows for each
// balance, browsing and the saved selection, buying, and the debug money key.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "garage_fixture.h"

namespace {

using garagetest::CodeGarage;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// Colours are compared exactly, so these decimals must round to the same floats as the shop's own.
// Green and blue are 235/255 and 4/255.
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// The developer option for the debug money key, on for one test.
struct DebugMoneyKeyOn {
  // The flag is static and would stay on for later tests. The destructor turns it off even when an
  // ASSERT leaves the test early.
  DebugMoneyKeyOn() { game::ShopManager::debugMoneyKey = true; }
  ~DebugMoneyKeyOn() { game::ShopManager::debugMoneyKey = false; }
};

TEST(ShopManagerStart, RunsAtNormalSpeedAndSixtyFramesASecond) {
  CodeGarage g;
  // Both start from other values, so the 1 and 60 after one frame come from the shop's start-up,
  // which runs although time stands still.
  g.world.time().timeScale = 0;
  g.world.time().targetFrameRate = -1;
  g.frames(1);
  EXPECT_EQ(g.world.time().timeScale, 1.0f);
  EXPECT_EQ(g.world.time().targetFrameRate, 60);
}

TEST(ShopManagerStart, FreeMotorbikeIsOwnedWithoutAnySavedKey) {
  // The fixture builds all four entries with isUnlocked false. Price 0 alone makes the first one
  // owned, and no key is written for it.
  CodeGarage g;
  g.frames(1);
  EXPECT_FALSE(engine::Prefs::hasKey("Motor0"));
  EXPECT_TRUE(g.shop->MotorDataList[0].isUnlocked);
  EXPECT_FALSE(g.shop->MotorDataList[1].isUnlocked);
  EXPECT_EQ(g.name->text, "Motor0");
  EXPECT_EQ(g.status->text, "Sudah di Beli");
  EXPECT_EQ(g.status->color, kWhite);
  EXPECT_TRUE(g.race->gameObject().activeSelf());
  EXPECT_FALSE(g.buy->gameObject().activeSelf());
  EXPECT_EQ(g.shown(), std::vector<int>{0});
}

TEST(ShopManagerStart, SavedFlagsAndSelectionComeBack) {
  CodeGarage g;
  // Set after the garage is built, because its constructor puts the scoped settings in place, and
  // before the first frame, which reads them.
  engine::Prefs::setInt("Motor2", 1);
  engine::Prefs::setInt("Motor3", 7);  // any value but 0 counts as bought
  engine::Prefs::setInt("SelectedMotor", 2);
  g.frames(1);
  EXPECT_TRUE(g.shop->MotorDataList[2].isUnlocked);
  EXPECT_TRUE(g.shop->MotorDataList[3].isUnlocked);
  EXPECT_EQ(g.shop->currentMotorIndex, 2);
  EXPECT_EQ(g.shown(), std::vector<int>{2});
  EXPECT_EQ(g.status->text, "Sudah di Beli");
}

TEST(ShopManagerStart, SelectionOutsideTheListShowsTheFirstWithOneWarning) {
  // Valid indices run from 0 to 3: 4 is the first past the end and -1 lies below the start. One
  // line logged over three frames shows that the warning isn't repeated per frame.
  for (int saved : {4, 99, -1}) {
    CodeGarage g;
    engine::Prefs::setInt("SelectedMotor", saved);
    engine::LogCapture log;
    g.frames(3);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ShopManager: SelectedMotor " + std::to_string(saved) +
                                                    " is not one of the 4 motorbikes; showing motorbike 0."})
        << saved;
    EXPECT_EQ(g.shop->currentMotorIndex, 0);
    EXPECT_EQ(g.shown(), std::vector<int>{0});
    EXPECT_EQ(g.name->text, "Motor0");
  }
}

TEST(ShopManagerStart, NothingToShowIsReportedOnceAndEveryButtonDoesNothing) {
  CodeGarage g;
  // Emptied before the first frame, so start-up itself meets the empty lists. With a count of 0
  // there is no index to wrap to, so each button call must leave early, and without a message of
  // its own.
  g.shop->motorModels.clear();
  g.shop->MotorDataList.clear();
  engine::Prefs::setInt("PlayerMoney", 5000);
  engine::LogCapture log;
  g.frames(1);
  g.shop->ChangeNext();
  g.shop->ChangePrevious();
  g.shop->unlockMotor();
  g.frames(2);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"ShopManager: there is no motorbike to show."});
  EXPECT_EQ(g.money(), 5000);
}

// The status line, its colour and the buy button for motorbike 1 (price 1500).
struct BalanceCase {
  int balance;
  const char* status;
  engine::Color color;
  bool clickable;
};

TEST(ShopManagerDisplay, BalanceAgainstThePriceOfAMotorbikeNotOwned) {
  // 1499, 1500 and 1501 surround the price: the balance must be above it, not equal to it.
  for (const BalanceCase& c : {BalanceCase{0, "Uang kamu belum cukup", kRed, false},
                               BalanceCase{1499, "Uang kamu belum cukup", kRed, false},
                               BalanceCase{1500, "Uang kamu belum cukup", kRed, false},
                               BalanceCase{1501, "Bisa di Beli !", kYellow, true},
                               BalanceCase{90000, "Bisa di Beli !", kYellow, true}}) {
    CodeGarage g;
    engine::Prefs::setInt("PlayerMoney", c.balance);
    g.frames(1);
    // Start-up needs its own frame before browsing; the next frame brings the labels, colour and
    // buttons up to date for motorbike 1.
    g.shop->ChangeNext();
    g.frames(1);
    EXPECT_EQ(g.status->text, c.status) << c.balance;
    EXPECT_EQ(g.status->color, c.color) << c.balance;
    EXPECT_EQ(g.buy->interactable, c.clickable) << c.balance;
    EXPECT_TRUE(g.buy->gameObject().activeSelf());
    EXPECT_FALSE(g.race->gameObject().activeSelf());
    EXPECT_EQ(g.buyLabel->text, "Beli 1500");
    EXPECT_EQ(g.name->text, "Motor1");
    EXPECT_EQ(g.balance->text, std::to_string(c.balance));
  }
}

TEST(ShopManagerDisplay, BalanceFollowsTheStoreEveryFrame) {
  CodeGarage g;
  g.frames(1);
  EXPECT_EQ(g.balance->text, "0");
  // Written without telling the shop; the label follows because the balance is read from the
  // settings again in the next frame.
  engine::Prefs::setInt("PlayerMoney", 1234);
  g.frames(1);
  EXPECT_EQ(g.balance->text, "1234");
}

// A debt in the store (a save edited by hand) is no balance: the garage shows 0 and sells
// nothing, as every other reader of the balance does, and the store says so once.
TEST(ShopManagerDisplay, ANegativeStoredBalanceShowsAsZeroAndBuysNothing) {
  CodeGarage g;
  // -500 counts as 0 for both the label and the purchase, and the stored number isn't corrected.
  // The single warning covers three frames and an attempt to buy.
  engine::Prefs::setInt("PlayerMoney", -500);
  engine::LogCapture log;
  g.frames(2);
  EXPECT_EQ(g.balance->text, "0");
  g.shop->ChangeNext();
  g.frames(1);
  g.shop->unlockMotor();
  EXPECT_FALSE(g.shop->MotorDataList[1].isUnlocked);
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney"), -500);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
}

TEST(ShopManagerBrowse, WrapsAtBothEndsShowingOneModel) {
  CodeGarage g;
  g.frames(1);
  // The models switch inside the call, so shown() is right with no frame in between.
  g.shop->ChangePrevious();
  EXPECT_EQ(g.shop->currentMotorIndex, 3);
  EXPECT_EQ(g.shown(), std::vector<int>{3});
  g.shop->ChangeNext();
  EXPECT_EQ(g.shop->currentMotorIndex, 0);
  EXPECT_EQ(g.shown(), std::vector<int>{0});
  for (int i = 0; i < 3; ++i) g.shop->ChangeNext();
  EXPECT_EQ(g.shown(), std::vector<int>{3});
  g.shop->ChangeNext();
  EXPECT_EQ(g.shown(), std::vector<int>{0});
}

TEST(ShopManagerBrowse, OnlyOwnedMotorbikesBecomeTheSavedSelection) {
  CodeGarage g;
  // Owning 2 lets one walk cover the cases: 1 leaves no key, 2 saves 2, and 3 leaves that 2 in
  // place. The saved selection can therefore differ from the motorbike on view.
  engine::Prefs::setInt("Motor2", 1);
  g.frames(1);
  g.shop->ChangeNext();  // 1: not owned
  EXPECT_FALSE(engine::Prefs::hasKey("SelectedMotor"));
  g.shop->ChangeNext();  // 2: owned
  EXPECT_EQ(engine::Prefs::getInt("SelectedMotor", -1), 2);
  g.shop->ChangeNext();  // 3: not owned
  EXPECT_EQ(engine::Prefs::getInt("SelectedMotor", -1), 2);
}

TEST(ShopManagerBrowse, PunchLeavesTheModelAtItsSizeHoweverQuicklyBrowsed) {
  CodeGarage g;
  g.frames(1);
  // Round the four motorbikes twice within one punch's time, then let every punch end.
  for (int i = 0; i < 8; ++i) {
    // Eight steps of one frame take 0.16 s and end on motorbike 0 again. A punch that took the
    // scale it found as its resting size would leave a model away from 1.
    g.shop->ChangeNext();
    g.frames(1);
  }
  // Motorbike 0 has just been shown and its punch is still running. Without this check the test
  // would pass with no punch at all.
  EXPECT_NE(g.models[0]->transform().localScale(), engine::Vec3::one());
  g.frames(20);
  for (engine::GameObject* m : g.models) {
    engine::Vec3 s = m->transform().localScale();
    EXPECT_NEAR(s.x, 1, 1e-5);
    EXPECT_NEAR(s.y, 1, 1e-5);
    EXPECT_NEAR(s.z, 1, 1e-5);
  }
}

TEST(ShopManagerBuy, PurchaseChargesOnceAndShowsOwnedInTheSameFrame) {
  CodeGarage g;
  engine::Prefs::setInt("PlayerMoney", 2000);
  g.frames(1);
  g.shop->ChangeNext();
  g.frames(1);
  ASSERT_EQ(g.status->text, "Bisa di Beli !");
  g.shop->unlockMotor();
  // The motorbike is already owned here, so nothing more is charged: 2000 - 1500 leaves 500.
  g.shop->unlockMotor();  // the same press arriving twice before the next frame
  EXPECT_EQ(g.money(), 500);
  EXPECT_EQ(engine::Prefs::getInt("Motor1"), 1);
  EXPECT_EQ(engine::Prefs::getInt("SelectedMotor"), 1);
  EXPECT_TRUE(g.shop->MotorDataList[1].isUnlocked);
  // The balance label drops together with the status turning white.
  EXPECT_EQ(g.balance->text, "500");
  EXPECT_EQ(g.status->text, "Sudah di Beli");
  g.frames(1);
  EXPECT_EQ(g.balance->text, "500");
  EXPECT_EQ(g.status->color, kWhite);
  EXPECT_TRUE(g.race->gameObject().activeSelf());
  EXPECT_FALSE(g.buy->gameObject().activeSelf());
  EXPECT_EQ(g.money(), 500);
}

TEST(ShopManagerBuy, StaleClickableStateNeverCharges) {
  struct Case {
    const char* what;
    int balanceAtPress;
  };
  for (const Case& c : {Case{"spent elsewhere since the last frame", 1000}, Case{"exactly the price", 1500},
                        Case{"nothing left", 0}}) {
    CodeGarage g;
    engine::Prefs::setInt("PlayerMoney", 5000);
    g.frames(1);
    g.shop->ChangeNext();
    g.frames(1);
    ASSERT_TRUE(g.buy->interactable);
    // The button still shows the answer for 5000 from the last frame. unlockMotor reads the
    // balance again and must refuse at 1000, 1500 and 0, changing neither the money nor the key.
    engine::Prefs::setInt("PlayerMoney", c.balanceAtPress);
    g.shop->unlockMotor();
    EXPECT_EQ(g.money(), c.balanceAtPress) << c.what;
    EXPECT_FALSE(engine::Prefs::hasKey("Motor1")) << c.what;
    EXPECT_FALSE(g.shop->MotorDataList[1].isUnlocked) << c.what;
  }
}

TEST(ShopManagerBuy, AnOwnedMotorbikeIsNeverBoughtAgain) {
  CodeGarage g;
  engine::Prefs::setInt("PlayerMoney", 5000);
  engine::Prefs::setInt("Motor1", 1);
  g.frames(1);
  g.shop->ChangeNext();
  g.shop->unlockMotor();
  g.shop->ChangePrevious();
  // Price 0 is below 5000, so the balance alone would let this through; ownership has to stop it,
  // and no key appears.
  g.shop->unlockMotor();  // the free one
  EXPECT_EQ(g.money(), 5000);
  EXPECT_FALSE(engine::Prefs::hasKey("Motor0"));
}

TEST(ShopManagerBuy, NegativePriceIsReportedAndNeverSold) {
  CodeGarage g;
  // A balance of 100 is above -500, and subtracting that price would raise it to 600, so the
  // balance test alone can't refuse the sale. The exact log allows one report for start-up,
  // browsing and the attempt together.
  g.shop->MotorDataList[1].harga = -500;
  engine::Prefs::setInt("PlayerMoney", 100);
  engine::LogCapture log;
  g.frames(1);
  g.shop->ChangeNext();
  g.shop->unlockMotor();
  EXPECT_EQ(log.texts(), std::vector<std::string>{"ShopManager: motorbike \"Motor1\" has a negative price (-500); it cannot be bought."});
  EXPECT_EQ(g.money(), 100);
}

TEST(ShopManagerDebugKey, OffInANormalRun) {
  CodeGarage g;
  engine::Prefs::setInt("PlayerMoney", 700);
  g.frames(1);
  // Relies on the flag being off by default and on DebugMoneyKeyOn turning it off again, since all
  // tests in the program share it.
  g.world.input().pressKey("f");
  g.frames(1);
  EXPECT_EQ(g.money(), 700);
}

TEST(ShopManagerDebugKey, EachPressAddsFiftyWhenSwitchedOn) {
  DebugMoneyKeyOn developerOption;
  CodeGarage g;
  engine::Prefs::setInt("PlayerMoney", 1000);
  g.frames(1);
  for (int press = 1; press <= 3; ++press) {
    g.world.input().pressKey("f");
    g.frames(1);
    // The release makes the next round a new press. The money is 1050, 1100 and 1150 after the
    // three rounds, so the frame after a release adds nothing.
    g.world.input().releaseKey("f");
    g.frames(1);
    EXPECT_EQ(g.money(), 1000 + 50 * press) << press;
  }
  EXPECT_EQ(g.shop->uangCount, 1150);
  EXPECT_EQ(g.balance->text, "1150");
}

TEST(ShopManagerDebugKey, BalanceNearTheTopDoesNotWrap) {
  DebugMoneyKeyOn developerOption;
  CodeGarage g;
  // Adding 50 would give 2147483650, 3 past the largest 32-bit int, so the balance stops at
  // 2147483647.
  engine::Prefs::setInt("PlayerMoney", 2147483600);
  g.frames(1);
  g.world.input().pressKey("f");
  g.frames(1);
  EXPECT_EQ(g.money(), 2147483647);
}

}  // namespace
