// The way round the scenes, headless, on a settings file on disk: workshop -> "Garasi" ->
// garage, buy the second motorbike with money put in the saved settings, race -> "Track"
// with that motorbike selected -> back to the garage -> "Bengkel" -> workshop; then a
// restart finds the money and the motorbike where they were. ("Track" and "Simple" are
// stand-ins here: the race scene itself places the selected motorbike.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "garage_fixture.h"

namespace {

using garagetest::SceneWorld;

constexpr double kOpeningSeconds = 8.0;

struct SettingsOnDisk : ::testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("rodadua_garage_loop_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override {
    engine::Prefs::install(nullptr);
    std::filesystem::remove_all(folder);
  }
};

TEST_F(SettingsOnDisk, WorkshopGarageRaceGarageWorkshopAndARestart) {
  int price = 0;
  std::string bought;
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.openFolder(folder));
    engine::Prefs::install(&store);
    SceneWorld s;
    ASSERT_EQ(s.load("Workshop"), "");
    s.frames(1);
    s.tap("MenuCanvas/MenuSlot/MenuTabs/Garasi");
    s.frames(1);
    ASSERT_EQ(s.world.sceneName(), "Garage");

    price = s.shop().MotorDataList.at(1).harga;
    bought = s.shop().MotorDataList.at(1).name;
    engine::Prefs::setInt("PlayerMoney", price + 500);
    s.seconds(kOpeningSeconds);
    s.tap("Canvas/Berikutnya");
    s.frames(1);
    ASSERT_EQ(s.text("Canvas/Info/Status").text, "Bisa di Beli !");
    s.tap("Canvas/Beli");
    s.frames(1);
    EXPECT_EQ(engine::Prefs::getInt("PlayerMoney"), 500);
    EXPECT_EQ(s.text("Canvas/Saldo/Jumlah").text, "500");

    s.tap("Canvas/Balapan");
    s.frames(1);
    ASSERT_EQ(s.world.sceneName(), "Track");
    EXPECT_EQ(engine::Prefs::getInt("SelectedMotor", -1), 1);
    EXPECT_EQ(store.pendingCount(), 0u);  // leaving the garage wrote everything out

    s.tap("Canvas/KembaliKeGarasi");
    s.frames(1);
    ASSERT_EQ(s.world.sceneName(), "Garage");
    s.seconds(kOpeningSeconds);
    EXPECT_EQ(s.text("Canvas/Info/Nama").text, bought);
    EXPECT_EQ(s.text("Canvas/Info/Status").text, "Sudah di Beli");

    s.tap("Canvas/Bengkel");
    s.frames(1);
    ASSERT_EQ(s.world.sceneName(), "Workshop");
    engine::Prefs::install(nullptr);
    // The program ends here without another write.
  }
  engine::PrefsStore again;
  ASSERT_TRUE(again.openFolder(folder));
  engine::Prefs::install(&again);
  SceneWorld restarted;
  ASSERT_EQ(restarted.load("Garage"), "");
  restarted.frames(1);
  EXPECT_EQ(restarted.text("Canvas/Saldo/Jumlah").text, "500");
  EXPECT_EQ(restarted.text("Canvas/Info/Nama").text, bought);
  EXPECT_EQ(restarted.text("Canvas/Info/Status").text, "Sudah di Beli");
  EXPECT_TRUE(restarted.shop().MotorDataList.at(1).isUnlocked);
}

TEST_F(SettingsOnDisk, BrowsedSelectionIsWrittenOutWhenTheGarageIsLeft) {
  engine::PrefsStore store;
  ASSERT_TRUE(store.openFolder(folder));
  engine::Prefs::install(&store);
  engine::Prefs::setInt(/* the second motorbike, bought earlier */ "Matic Biru", 1);
  ASSERT_TRUE(engine::Prefs::flush());
  SceneWorld s;
  ASSERT_EQ(s.load("Garage"), "");
  ASSERT_EQ(s.shop().MotorDataList.at(1).name, "Matic Biru");
  s.frames(1);
  s.shop().ChangeNext();  // an owned one: the selection is written, not flushed
  EXPECT_EQ(store.pendingCount(), 1u);
  s.shop().FreeRide();
  EXPECT_EQ(store.pendingCount(), 1u);
  s.frames(1);
  EXPECT_EQ(s.world.sceneName(), "Simple");
  EXPECT_EQ(store.pendingCount(), 0u);
}

}  // namespace
