// The garage as the game ships it (scenes/Garage.json): its motorbikes, the opening, and its
// buttons pressed with the pointer once they have slid in.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/garage/canvas_place.h"
#include "garage_fixture.h"

namespace {

using garagetest::SceneWorld;

// The opening takes 7.6 s; the buttons are off screen until then.
constexpr double kOpeningSeconds = 8.0;

// prefs is declared before s, so the scoped settings are in place before the world is built and
// outlast it. A test sets its saved values first and then calls open(), because the garage reads
// them while it starts.
struct GarageScene : ::testing::Test {
  engine::ScopedPrefs prefs;
  SceneWorld s;

  // Runs 400 frames of 1/50 s, which leaves 0.4 s after the opening. The ASSERT ends only this
  // helper when the load fails, not the test that called it.
  void open() {
    ASSERT_EQ(s.load("Garage"), "");
    s.seconds(kOpeningSeconds);
  }
  // Paths are relative to Canvas. An object with no pivot position gives -1e9, so a near check on
  // it fails with a number and no empty optional is read.
  engine::Vec2 pivot(const std::string& path) {
    return game::canvas::pivotPosition(s.object("Canvas/" + path)).value_or(engine::Vec2{-1e9f, -1e9f});
  }
  std::string status() { return s.text("Canvas/Info/Status").text; }
  std::string name() { return s.text("Canvas/Info/Nama").text; }
};

TEST_F(GarageScene, LoadsWithoutAWordInTheLog) {
  engine::LogCapture log;
  open();
  EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

TEST_F(GarageScene, FourOrMoreMotorbikesTheFirstFreeThePricesRising) {
  open();
  const auto& list = s.shop().MotorDataList;
  ASSERT_GE(list.size(), 4u);
  ASSERT_EQ(s.shop().motorCount(), static_cast<int>(list.size()));
  EXPECT_EQ(list[0].harga, 0);
  // Strictly rising from 0, so every later price is above zero and only the first motorbike is
  // free.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i].harga, list[i - 1].harga) << i;
  // Names are saved keys: unique, and none of the game's own keys.
  for (size_t i = 0; i < list.size(); ++i) {
    // Each pair is compared once. Buying writes 1 under the name, so two motorbikes sharing one
    // would be bought together, and one named PlayerMoney would overwrite the balance.
    for (size_t k = i + 1; k < list.size(); ++k) EXPECT_NE(list[i].name, list[k].name);
    for (const char* key : {"PlayerMoney", "SelectedMotor", "SelectedItem3D", "SelectedMode", "BannerBought"})
      EXPECT_NE(list[i].name, key);
  }
  // Each model stands on the turntable, one shown at a time.
  int shown = 0;
  for (const engine::ObjectRef& m : s.shop().motorModels) {
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isChildOf(s.object("MejaPutar")));
    EXPECT_TRUE(m->components().empty());
    shown += m->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
}

TEST_F(GarageScene, OpeningShowsTheFourCamerasTwoSecondsApartThenSlidesTheButtonsIn) {
  ASSERT_EQ(s.load("Garage"), "");
  auto activeCamera = [&] {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i)
      if (s.object("Kamera/Kamera" + std::to_string(i)).activeSelf()) out.push_back(i);
    return out;
  };
  // Taken before the first frame. After 5 s the height must still be exactly this; x is compared
  // later to show that the row slides straight down.
  const engine::Vec2 saldoBefore = pivot("Saldo");
  // The samples fall at 1, 3, 5 and 7 s, each a second away from the changes at 2, 4 and 6 s, so a
  // frame of rounding can't alter the answer.
  s.seconds(1);
  EXPECT_EQ(activeCamera(), std::vector<int>{0});
  s.seconds(2);
  EXPECT_EQ(activeCamera(), std::vector<int>{1});
  s.seconds(2);
  EXPECT_EQ(activeCamera(), std::vector<int>{2});
  EXPECT_EQ(pivot("Saldo").y, saldoBefore.y);
  EXPECT_GT(pivot("Saldo").y, 1080);  // off screen until the last view
  s.seconds(2);  // 7 s: the last view, rows in, the five others still sliding
  EXPECT_EQ(activeCamera(), std::vector<int>{3});
  // About 1.778: a height of 550 becomes 977.8, 400 becomes 711.1 and 260 becomes 462.2. The other
  // places are compared unscaled.
  const float r = 1920.0f / 1080.0f;
  EXPECT_NEAR(pivot("Saldo").y, r * 550, 0.01);
  EXPECT_NEAR(pivot("Judul").y, r * 550, 0.01);
  EXPECT_NEAR(pivot("Saldo").x, saldoBefore.x, 0.01);
  for (const char* bottom : {"JalanJalan", "Beli", "Balapan"}) EXPECT_NEAR(pivot(bottom).y, 145, 0.01) << bottom;
  EXPECT_LT(pivot("Sebelumnya").x, 0);
  s.seconds(1);  // 8 s
  EXPECT_NEAR(pivot("Sebelumnya").x, 145, 0.01);
  EXPECT_NEAR(pivot("Berikutnya").y, r * 260, 0.01);
  EXPECT_NEAR(pivot("Bengkel").y, r * 400, 0.01);
  EXPECT_NEAR(pivot("Info").y, 655, 0.01);
  EXPECT_NEAR(pivot("Keluar").x, 125, 0.01);
  // Everything ends inside the screen.
  for (const char* b : {"Saldo", "Judul", "Info", "Sebelumnya", "Berikutnya", "Bengkel", "Keluar", "JalanJalan", "Beli"}) {
    // A pivot may be inside while an edge hangs out, so the whole rectangle is tested.
    engine::ui::Rect rect = engine::ui::canvasRect(s.object(std::string("Canvas/") + b));
    EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= 1920 && rect.max.y <= 1080) << b;
  }
}

TEST_F(GarageScene, BrowsingAndBuyingWithThePointer) {
  engine::Prefs::setInt("PlayerMoney", 100);
  open();
  const std::vector<game::MotorData>& list = s.shop().MotorDataList;
  EXPECT_EQ(name(), list[0].name);
  EXPECT_EQ(status(), "Sudah di Beli");
  EXPECT_EQ(s.text("Canvas/Saldo/Jumlah").text, "100");

  s.tap("Canvas/Berikutnya");
  s.frames(1);
  EXPECT_EQ(name(), list[1].name);
  EXPECT_EQ(status(), "Uang kamu belum cukup");
  EXPECT_EQ(s.text("Canvas/Beli/Label").text, "Beli " + std::to_string(list[1].harga));
  s.tap("Canvas/Beli");  // not clickable: nothing happens
  s.frames(1);
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney"), 100);

  const int price = list[1].harga;
  engine::Prefs::setInt("PlayerMoney", price);  // exactly the price is not enough
  s.frames(1);
  EXPECT_EQ(status(), "Uang kamu belum cukup");
  EXPECT_FALSE(s.button("Canvas/Beli").interactable);

  engine::Prefs::setInt("PlayerMoney", price + 1);
  s.frames(1);
  EXPECT_EQ(status(), "Bisa di Beli !");
  s.tap("Canvas/Beli");
  // Goes straight to the button, without the pointer. One charge leaves 1; a second would leave 1
  // minus the price.
  s.button("Canvas/Beli").click();  // a second press before the next frame
  s.frames(1);
  EXPECT_EQ(engine::Prefs::getInt("PlayerMoney"), 1);
  EXPECT_EQ(engine::Prefs::getInt(list[1].name), 1);
  EXPECT_EQ(engine::Prefs::getInt("SelectedMotor"), 1);
  EXPECT_EQ(status(), "Sudah di Beli");
  EXPECT_EQ(s.text("Canvas/Saldo/Jumlah").text, "1");
  EXPECT_TRUE(s.object("Canvas/Balapan").activeSelf());
  EXPECT_FALSE(s.object("Canvas/Beli").activeSelf());

  // Two steps back from motorbike 1 with no frame between: to 0, then round to the last.
  s.tap("Canvas/Sebelumnya");
  s.tap("Canvas/Sebelumnya");
  s.frames(1);
  EXPECT_EQ(name(), list.back().name);
}

TEST_F(GarageScene, StaleSelectionShowsTheFirstMotorbikeWithOneWarning) {
  // Set before open(), since the check happens at start-up. The expected count comes from the
  // scene, so adding motorbikes doesn't break the text.
  engine::Prefs::setInt("SelectedMotor", 42);
  engine::LogCapture log;
  open();
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"ShopManager: SelectedMotor 42 is not one of the " +
                                     std::to_string(s.shop().motorCount()) + " motorbikes; showing motorbike 0."});
  EXPECT_EQ(name(), s.shop().MotorDataList[0].name);
  EXPECT_TRUE(s.shop().motorModels[0]->activeSelf());
}

// Which scene each button opens, and what "SelectedMotor" holds when it does.
TEST_F(GarageScene, ButtonsOpenTheirScenesAtTheEndOfTheFrame) {
  struct Case {
    const char* button;
    int browseTo;
    const char* scene;
  };
  // Simple opens with motorbike 2 selected although it isn't owned. Track uses 0, the free one,
  // because the race button is hidden for a motorbike not owned.
  for (const Case& c : {Case{"JalanJalan", 2, "Simple"}, Case{"Balapan", 0, "Track"}, Case{"Bengkel", 3, "Workshop"}}) {
    // New settings for each case: a selection saved by an earlier one would make the missing key
    // check for Bengkel fail.
    engine::ScopedPrefs fresh;
    SceneWorld w;
    ASSERT_EQ(w.load("Garage"), "");
    w.seconds(kOpeningSeconds);
    for (int i = 0; i < c.browseTo; ++i) w.shop().ChangeNext();
    w.frames(1);
    w.tap(std::string("Canvas/") + c.button);
    // The press happened between frames: the garage is still all there.
    EXPECT_EQ(w.world.sceneName(), "Garage") << c.button;
    EXPECT_NE(w.world.find("Garasi"), nullptr);
    w.frames(1);
    EXPECT_EQ(w.world.sceneName(), c.scene) << c.button;
    EXPECT_EQ(w.world.find("Garasi"), nullptr);
    // The default -1 tells a saved 0 from no key at all.
    if (std::string(c.button) != "Bengkel") EXPECT_EQ(engine::Prefs::getInt("SelectedMotor", -1), c.browseTo);
    // Browsing an unowned motorbike on the way to the workshop saved nothing.
    else EXPECT_FALSE(engine::Prefs::hasKey("SelectedMotor"));
  }
}

TEST_F(GarageScene, ASceneNotBuiltYetIsReportedAndTheGarageStays) {
  // Track is left out of the registered scenes, so the race button asks for one the world doesn't
  // know.
  SceneWorld w({"Garage", "Workshop", "Simple"});
  ASSERT_EQ(w.load("Garage"), "");
  w.seconds(kOpeningSeconds);
  engine::LogCapture log;
  w.tap("Canvas/Balapan");
  // One frame carries out the request; the second shows that it isn't tried and reported again.
  w.frames(2);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Scene \"Track\" is not known."});
  EXPECT_EQ(w.world.sceneName(), "Garage");
  // The selection is saved even though the change of scene fails.
  EXPECT_EQ(engine::Prefs::getInt("SelectedMotor", -1), 0);
}

TEST_F(GarageScene, QuitButtonAsksTheProgramToQuit) {
  open();
  EXPECT_FALSE(s.world.quitRequested());
  s.tap("Canvas/Keluar");
  EXPECT_TRUE(s.world.quitRequested());
}

}  // namespace
