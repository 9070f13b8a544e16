// The shop banner: bought for 1500, its text changed for 250, both kept in the saved
// settings so the banner and its text come back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shopfloor/kostum_banner.h"
#include "tests/game/core/workshop_fixture.h"

namespace {

using engine::Prefs;
using gametest::kFrame;

// These tests drive the banner component through its buy and change methods, then check money,
// saved settings, visibility, texts and sounds. The fixture stores the balance, builds the menu
// and its three labels, fills the component's fields and runs one frame, so a test begins with a
// started component. Settings are shared through the installed store, which is how one fixture can
// see what an earlier one saved.
struct Banner : gametest::Workshop {
  game::KostumBanner* kostum = nullptr;
  engine::GameObject* banner = nullptr;
  engine::ui::Button* buy = nullptr;
  engine::ui::Button* change = nullptr;
  engine::ui::InputField* input = nullptr;
  std::vector<engine::ui::Text*> labels;

  // Pass false for freshPrefs when the test has installed its own store and the component must
  // work on that one, as the restart test does.
  explicit Banner(int money, bool freshPrefs = true) : Workshop(freshPrefs) {
    Prefs::setInt("PlayerMoney", money);
    banner = &world.createObject("Spanduk");
    auto& menu = world.createObject("BannerMenu");
    buy = &world.createObject("BeliBanner", &menu).addComponent<engine::ui::Button>();
    change = &world.createObject("GantiTeks", &menu).addComponent<engine::ui::Button>();
    input = &world.createObject("Input", &menu).addComponent<engine::ui::InputField>();
    // The order matters, because tests address these labels by index: 0 is the text in the world,
    // 1 its copy in the menu, 2 the failure message.
    for (const char* name : {"Teks", "TeksMenu", "Gagal"})
      labels.push_back(&world.createObject(name, &menu).addComponent<engine::ui::Text>());
    kostum = &menu.addComponent<game::KostumBanner>();
    kostum->banner = banner;
    kostum->buyButton = buy;
    kostum->changeTextButton = change;
    kostum->inputFieldTmp = input;
    for (auto* l : labels) kostum->TxtBanner.emplace_back(l);
    // Every field must be set before this tick, since it starts the component and the start wires
    // the change button.
    world.tick(kFrame);
    // Reading the sounds also empties the record, so anything played during start stays out of a
    // test's first comparison.
    sounds();
  }
  bool shown(int label) const { return labels[static_cast<size_t>(label)]->gameObject().activeSelf(); }
};

TEST(Banner, NotBoughtShowsOnlyTheBuyControl) {
  Banner b(0);
  EXPECT_FALSE(b.banner->activeSelf());
  EXPECT_TRUE(b.buy->gameObject().activeSelf());
  EXPECT_FALSE(b.change->gameObject().activeSelf());
  EXPECT_FALSE(b.shown(0));
}

TEST(Banner, ExactlyThePriceBuysItAndOneCoinLessFailsWithTheMessage) {
  {
    Banner b(1500);
    b.kostum->BuyBanner();
    EXPECT_EQ(b.storedMoney(), 0);
    EXPECT_EQ(Prefs::getInt("BannerBought"), 1);
    // No setting is left waiting to be written, although no frame has run since the purchase.
    EXPECT_EQ(Prefs::store().pendingCount(), 0u);
    EXPECT_TRUE(b.banner->activeSelf());
    EXPECT_FALSE(b.buy->gameObject().activeSelf());
    EXPECT_TRUE(b.change->gameObject().activeSelf());
    EXPECT_TRUE(b.shown(0));
    EXPECT_FALSE(b.shown(2));
    EXPECT_EQ(b.sounds(), (std::vector<std::string>{"fanfare"}));
  }
  {
    Banner b(1499);
    // Captured only after the fixture is built, so the exact comparison below sees the purchase's
    // lines alone.
    engine::LogCapture log;
    b.kostum->BuyBanner();
    EXPECT_EQ(b.storedMoney(), 1499);
    EXPECT_FALSE(Prefs::hasKey("BannerBought"));
    EXPECT_FALSE(b.banner->activeSelf());
    EXPECT_TRUE(b.shown(2));
    EXPECT_EQ(b.labels[2]->text, "Uang tidak cukup untuk membeli banner!");
    EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{
                               {engine::LogLevel::Info, "Uang tidak cukup untuk membeli banner!"}}));
    EXPECT_EQ(b.sounds(), (std::vector<std::string>{"refuse"}));
  }
}

TEST(Banner, ATextChangeCostsTwoHundredFiftyAndAcceptsAnEmptyText) {
  // 2000 less 1500 for the banner leaves 500, enough for two changes: 500 to 250, then 250 to 0.
  Banner b(1500 + 500);
  b.kostum->BuyBanner();
  b.sounds();
  b.input->setText("Bengkel Jaya");
  EXPECT_TRUE(b.change->click());  // wired at start
  EXPECT_EQ(b.storedMoney(), 250);
  EXPECT_EQ(Prefs::getString("BannerText"), "Bengkel Jaya");
  EXPECT_EQ(b.labels[0]->text, "Bengkel Jaya");
  EXPECT_EQ(b.labels[1]->text, "Bengkel Jaya");
  EXPECT_EQ(b.sounds(), (std::vector<std::string>{"success"}));

  b.input->setText("");
  b.kostum->ChangeText();
  EXPECT_EQ(b.storedMoney(), 0);
  // The fallback "x" would come back if the key were absent, so this tells a stored text from a
  // missing one.
  EXPECT_EQ(Prefs::getString("BannerText", "x"), "");
  EXPECT_EQ(b.labels[0]->text, "");
}

TEST(Banner, TooLittleForATextChangeRaisesTheNoticeAndChangesNothing) {
  Banner b(249);
  b.input->setText("Murah");
  b.kostum->ChangeText();
  EXPECT_EQ(b.storedMoney(), 249);
  EXPECT_FALSE(Prefs::hasKey("BannerText"));
  EXPECT_EQ(b.sounds(), (std::vector<std::string>{"refuse"}));
  // The refusal sound is immediate, but the notice panel only becomes active on the next frame.
  b.world.tick(kFrame);
  EXPECT_TRUE(b.panelShown(1));
}

TEST(Banner, TheBoughtBannerAndItsTextSurviveARestart) {
  const auto folder = std::filesystem::temp_directory_path() / "rodadua_banner_test";
  // Files left by an interrupted run would otherwise be loaded as this run's starting state.
  std::filesystem::remove_all(folder);
  {
    // Declared before the fixture so that it is destroyed after it; the installed pointer is
    // cleared before the block ends and the store goes.
    engine::PrefsStore store;
    ASSERT_TRUE(store.openFolder(folder));
    engine::Prefs::install(&store);
    Banner b(2000, false);
    b.kostum->BuyBanner();
    b.input->setText("Roda Dua Motor");
    b.kostum->ChangeText();
    engine::Prefs::install(nullptr);
  }
  {
    engine::PrefsStore store;  // a new program run reads the file again
    ASSERT_TRUE(store.openFolder(folder));
    engine::Prefs::install(&store);
    // The fixture writes the balance it is given, so the reloaded one is passed back in. A literal
    // 250 here would hide a balance that was not saved: 2000 - 1500 - 250 = 250.
    Banner b(Prefs::getInt("PlayerMoney"), false);
    EXPECT_EQ(b.storedMoney(), 250);
    EXPECT_TRUE(b.banner->activeSelf());
    EXPECT_FALSE(b.buy->gameObject().activeSelf());
    EXPECT_TRUE(b.change->gameObject().activeSelf());
    EXPECT_EQ(b.input->text, "Roda Dua Motor");
    EXPECT_EQ(b.labels[0]->text, "Roda Dua Motor");
    EXPECT_EQ(b.labels[1]->text, "Roda Dua Motor");
    EXPECT_TRUE(b.shown(0));
    EXPECT_FALSE(b.shown(2));
    engine::Prefs::install(nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
