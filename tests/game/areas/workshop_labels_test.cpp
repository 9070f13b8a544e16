// The labels the workshop shows in the world, in the real scene: every buy spot's price tag
// names its area and the price the purchase charges and goes once the area is bought; the
// area offer says the same; the bought banner shows its text on the board over the gate, at
// a size that fits, however long the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widget.h"
#include "game/core/keys.h"
#include "game/core/text_fit.h"
#include "game/shopfloor/kostum_banner.h"
#include "game/shopfloor/tempat_expand.h"
#include "game/shopfloor/tempat_posisi.h"

namespace {

constexpr double kFrame = 1.0 / 50;
const std::string kBannerTab = "MenuCanvas/MenuSlot/MenuTabs/Menu/Popup1";
const std::string kBoard = "Spanduk/Teks/Isi";

class WorkshopLabels : public ::testing::Test {
 protected:
  // Saved settings the scene reads at start, then the load.
  void load() {
    engine::log::setConsole(false);
    loader.registerScenes(world);
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    world.runFrames(2, kFrame);
    registry = world.findComponents<game::ExpandTempat>().front();
    banner = world.findComponents<game::KostumBanner>().front();
  }
  // The buy spot of an area (found by path: a bought area's spot is hidden with its look).
  game::PosisiTempat& spot(int area) {
    engine::GameObject* o = world.find("TempatToko/Tempat" + std::to_string(area) + "/Meja1/TitikBeli");
    EXPECT_NE(o, nullptr) << area;
    return *o->getComponent<game::PosisiTempat>();
  }
  bool tagShown(int area) { return spot(area).labelHarga->gameObject().activeInHierarchy(); }
  engine::ui::Text& text(const std::string& path) {
    engine::GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<engine::ui::Text>();
  }
  // The label's text fits its own rect at the size it is shown at.
  bool fitsItsRect(engine::ui::Text& label) {
    return game::text_fit::fits(label.text, engine::ui::canvasFrame(label.gameObject()).rectSize, label.fontSize);
  }
  void press(const std::string& path) {
    engine::GameObject* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path;
    world.runFrames(2, kFrame);
  }
  // Types into the banner tab's field and applies it, as its change control does.
  void changeBannerText(const std::string& t) {
    world.find(kBannerTab + "/InputTeks")->getComponent<engine::ui::InputField>()->setText(t);
    banner->ChangeText();
    world.runFrames(1, kFrame);
  }
  int money() const { return engine::Prefs::getInt(game::keys::PlayerMoney); }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  game::ExpandTempat* registry = nullptr;
  game::KostumBanner* banner = nullptr;
};

TEST_F(WorkshopLabels, EveryBuySpotCarriesItsAreasNameAndPriceInAWorldLabel) {
  load();
  const std::vector<engine::ui::Canvas*> inWorld = engine::ui::worldCanvases(world);
  for (const game::Tempat& area : registry->tempatList) {
    game::PosisiTempat& s = spot(area.IDTempat);
    ASSERT_TRUE(s.labelNama && s.labelHarga) << area.NamaTempat;
    EXPECT_EQ(s.labelNama->text, area.NamaTempat);
    EXPECT_EQ(s.labelHarga->text, std::to_string(area.HargaTempat) + " koin");
    EXPECT_TRUE(tagShown(area.IDTempat)) << area.NamaTempat;
    EXPECT_TRUE(fitsItsRect(*s.labelNama)) << area.NamaTempat;
    // Drawn in the 3D view over the spot, not on the screen.
    engine::ui::Canvas* canvas = engine::ui::canvasFrame(s.labelHarga->gameObject()).canvas;
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->inWorld());
    EXPECT_NE(std::find(inWorld.begin(), inWorld.end(), canvas), inWorld.end());
    EXPECT_GT(canvas->transform().position().y, s.transform().position().y + 2);
  }
}

TEST_F(WorkshopLabels, TheOfferNamesTheAreaAndBuyingChargesTheTaggedPriceAndTakesTheTagAway) {
  engine::Prefs::setInt(game::keys::PlayerMoney, 600);
  load();
  const std::string tagged = spot(0).labelHarga->text;
  world.findWithTag("Player")->transform().setPosition(spot(0).transform().position() + engine::Vec3{0, 0.05f, 0});
  world.runSeconds(0.5, kFrame);
  ASSERT_TRUE(world.find("NotifCanvas/Notif0")->activeSelf());
  EXPECT_EQ(text("NotifCanvas/Notif0/Pesan").text, "Beli Rak Depan?\n" + tagged);
  press("NotifCanvas/Notif0/Beli");
  EXPECT_EQ(std::to_string(600 - money()) + " koin", tagged);
  EXPECT_FALSE(tagShown(0));
  for (int other = 1; other <= 6; ++other) EXPECT_TRUE(tagShown(other)) << other;
}

TEST_F(WorkshopLabels, AreasBoughtBeforeShowNoTagFromTheFirstFrame) {
  engine::Prefs::setString(game::keys::SavedIDTempat, ",3,0,1,4,5");
  load();
  for (int area = 0; area <= 6; ++area) EXPECT_EQ(tagShown(area), area == 2 || area == 6) << area;
}

TEST_F(WorkshopLabels, TheBoughtBannerShowsItsTextOnTheBoardOverTheGate) {
  engine::Prefs::setInt(game::keys::BannerBought, 1);
  engine::Prefs::setString(game::keys::BannerText, "Bengkel Jaya Abadi Motor");
  load();
  engine::ui::Text& board = text(kBoard);
  EXPECT_TRUE(board.gameObject().activeInHierarchy());
  EXPECT_EQ(board.text, "Bengkel Jaya Abadi Motor");
  EXPECT_TRUE(fitsItsRect(board));
  engine::ui::Canvas* canvas = engine::ui::canvasFrame(board.gameObject()).canvas;
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->inWorld());
  EXPECT_EQ(canvas->facing, engine::ui::CanvasFacing::Object);
}

TEST_F(WorkshopLabels, NotBoughtTheBoardAndItsTextAreHidden) {
  engine::Prefs::setString(game::keys::BannerText, "Bengkel Jaya Abadi Motor");
  load();
  EXPECT_FALSE(world.find("Spanduk")->activeSelf());
  EXPECT_FALSE(text(kBoard).gameObject().activeInHierarchy());
}

TEST_F(WorkshopLabels, ALongTextShrinksOnEveryBannerLabelAndAShortOneGrowsBack) {
  engine::Prefs::setInt(game::keys::BannerBought, 1);
  engine::Prefs::setInt(game::keys::PlayerMoney, 1000);
  load();
  const std::vector<std::string> labels = {"HUD/TeksSpanduk", kBannerTab + "/TeksSekarang", kBoard};
  std::vector<float> designed;
  for (const std::string& l : labels) designed.push_back(text(l).fontSize);
  const std::string longest = "WWWW MMMM Bengkel Motor!";  // the field's 24 characters, wide ones
  changeBannerText(longest);
  ASSERT_EQ(engine::Prefs::getString(game::keys::BannerText), longest);
  for (size_t i = 0; i < labels.size(); ++i) {
    engine::ui::Text& t = text(labels[i]);
    EXPECT_EQ(t.text, longest) << labels[i];
    EXPECT_LE(t.fontSize, designed[i]) << labels[i];
    EXPECT_TRUE(fitsItsRect(t)) << labels[i];
  }
  // The board is the one too small for it at its designed size.
  EXPECT_LT(text(kBoard).fontSize, designed.back());
  changeBannerText("Jaya");
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(text(labels[i]).fontSize, designed[i]) << labels[i];
  EXPECT_EQ(money(), 500);
}

TEST_F(WorkshopLabels, AHandEditedHugeTextFitsEveryLabelAndStaysWholeInTheSave) {
  std::string huge;
  for (int i = 0; i < 60; ++i) huge += "Bengkel ";
  engine::Prefs::setInt(game::keys::BannerBought, 1);
  engine::Prefs::setString(game::keys::BannerText, huge);
  load();
  // The labels show what the field took of it (the field's limit), each at a size that fits.
  const std::string& field = world.find(kBannerTab + "/InputTeks")->getComponent<engine::ui::InputField>()->text;
  ASSERT_FALSE(field.empty());
  for (const std::string& l : {std::string("HUD/TeksSpanduk"), kBannerTab + "/TeksSekarang", kBoard}) {
    engine::ui::Text& t = text(l);
    EXPECT_EQ(t.text, field) << l;
    EXPECT_TRUE(fitsItsRect(t)) << l;
  }
  EXPECT_EQ(engine::Prefs::getString(game::keys::BannerText), huge);
}

}  // namespace
