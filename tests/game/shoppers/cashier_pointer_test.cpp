// The cashier's notice in the real workshop: while a shopper waits and the counter is out of
// view an arrow at the screen edge points the way to it, hidden once the counter is in view;
// the notice goes by itself once no shopper waits, and comes back for the next one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/shoppers/petunjuk_kasir.h"
#include "tests/game/shoppers/workshop_scene.h"

namespace {

using game::PetunjukKasir;

TEST(CashierArrow, PointsAlongTheDirectionWithOneOfEightGlyphs) {
  const struct {
    engine::Vec2 d;
    const char* glyph;
  } cases[] = {
      {{1, 0}, "\u2192"},  {{1, 1}, "\u2197"},   {{0, 1}, "\u2191"},  {{-1, 1}, "\u2196"},
      {{-1, 0}, "\u2190"}, {{-1, -1}, "\u2199"}, {{0, -1}, "\u2193"}, {{1, -1}, "\u2198"},
      {{5, 1}, "\u2192"},  {{-5, -0.5f}, "\u2190"},
      {{0, 0}, "\u2193"},  // nowhere to go: turn round
  };
  for (const auto& c : cases) EXPECT_EQ(PetunjukKasir::glyphFor(c.d), c.glyph) << c.d.x << "," << c.d.y;
}

TEST(CashierArrow, SitsWhereTheDirectionMeetsTheScreenEdgeInsideTheMargins) {
  const engine::Vec2 screen{1920, 1080};
  const PetunjukKasir::Margins m{470, 420, 250, 200};
  const struct {
    engine::Vec2 d;
    engine::Vec2 at;
  } cases[] = {
      {{1, 0}, {1500, 540}},     // right: up to the right margin
      {{-1, 0}, {470, 540}},     // left: the stick's side
      {{0, 1}, {960, 830}},      // up: below the notices
      {{0, -1}, {960, 200}},     // down
      {{0, 0}, {960, 200}},      // no direction: down
      {{-490, -170}, {470, 370}},  // left and a little down: meets the left line first
      {{100, 300}, {1056.67f, 830}},
  };
  for (const auto& c : cases) {
    const engine::Vec2 at = PetunjukKasir::edgePoint(c.d, screen, m);
    EXPECT_NEAR(at.x, c.at.x, 0.05f) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(at.y, c.at.y, 0.05f) << c.d.x << "," << c.d.y;
  }
  // A screen smaller than its margins keeps the arrow at the centre, never past the far side.
  const engine::Vec2 tiny = PetunjukKasir::edgePoint({-1, 0}, {320, 180}, m);
  EXPECT_EQ(tiny, (engine::Vec2{160, 90}));
}

TEST(CashierArrow, WithoutItsCounterItSaysSoOnceAndShowsNothing) {
  engine::World world;
  engine::LogCapture log;
  auto& o = world.createObject("Petunjuk");
  auto& pointer = o.addComponent<PetunjukKasir>();
  auto& arrow = world.createObject("Panah", &o).addComponent<engine::ui::Text>();
  pointer.panah = &arrow;
  world.runFrames(3, 0.02);
  EXPECT_EQ(log.count("PetunjukKasir: needs the counter and notification panel 2; the arrow stays hidden."), 1u);
  EXPECT_FALSE(arrow.gameObject().activeSelf());
}

class CashierNotice : public shoptest::RealWorkshop {
 protected:
  void SetUp() override {
    RealWorkshop::SetUp();
    arrow = world.find("NotifCanvas/PetunjukKasir/Panah");
    panel = world.find("NotifCanvas/Notif2");
    ASSERT_TRUE(arrow && panel);
  }
  // A shopper standing still at the counter, registered and alerted as an unattended arrival.
  // A table holds goods, so it does not give up on the shop and leave.
  game::CustomerAI& waitingShopper() {
    if (storedOnTables() == 0) {
      stock(*activeTables().front(), 4);
      run(1.5);  // the goods land
    }
    game::CustomerAI& c = shopperAt(0);
    c.setEnabled(false);
    kasir().AddCustomerToKasir(c);
    kasir().DelayedPopupCostum();
    return c;
  }
  // Stands the player at `at` facing the yaw, and lets the camera settle behind.
  void standAt(engine::Vec3 at, float yaw) {
    player().transform().setPosition(at);
    player().transform().setEulerAngles({0, yaw, 0});
    run(1.5);
  }
  float panelScale() const { return panel->transform().localScale().x; }
  std::string glyph() const { return arrow->getComponent<engine::ui::Text>()->text; }

  engine::GameObject* arrow = nullptr;
  engine::GameObject* panel = nullptr;
};

TEST_F(CashierNotice, TheArrowPointsToTheCounterOnlyWhileItIsOutOfView) {
  // Looking north from the start, the counter lies ahead in view.
  standAt({-15, 0.05f, -2}, 0);
  waitingShopper();
  run(1);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_NEAR(panelScale(), game::Orvek_CanvasNotif::kShownScale, 0.01f);
  EXPECT_FALSE(arrow->activeSelf());
  // By the east wall looking north, the counter is behind on the left: the arrow says left.
  standAt({10, 0.05f, 14}, 0);
  ASSERT_TRUE(arrow->activeSelf());
  EXPECT_EQ(glyph(), "\u2190");
  const engine::Vec2 at = arrow->getComponent<engine::ui::Widget>()->anchoredPosition();
  EXPECT_NEAR(at.x, world.find("NotifCanvas/PetunjukKasir")->getComponent<PetunjukKasir>()->jarakKiri, 0.5f);
  // Looking south-east from mid floor, it is ahead on the right, past the frame's edge.
  standAt({5, 0.05f, 12}, 150);
  ASSERT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(glyph() == "\u2192" || glyph() == "\u2198") << glyph();
  // Turned toward it from mid floor, it is in view again and the arrow goes.
  standAt({0, 0.05f, 8}, 255);
  EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(CashierNotice, TheNoticeGoesOnceNoShopperWaitsAndReturnsForTheNextOne) {
  standAt({10, 0.05f, 14}, 0);
  game::CustomerAI& first = waitingShopper();
  run(1);
  ASSERT_NEAR(panelScale(), game::Orvek_CanvasNotif::kShownScale, 0.01f);
  ASSERT_TRUE(arrow->activeSelf());
  // The shopper leaves (paid by its own wait, sent away or given up): the counter is empty.
  world.destroy(first.gameObject());
  run(1);
  EXPECT_EQ(panelScale(), 0);
  EXPECT_FALSE(arrow->activeSelf());
  // Shrunk, not closed; it stays down while nobody waits.
  run(5);
  EXPECT_EQ(panelScale(), 0);
  // The player came and went; the next unattended shopper raises it again.
  kasir().popupTriggered = false;
  waitingShopper();
  run(1);
  EXPECT_NEAR(panelScale(), game::Orvek_CanvasNotif::kShownScale, 0.01f);
  EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(CashierNotice, ClosedByItsControlTheArrowGoesWithIt) {
  standAt({10, 0.05f, 14}, 0);
  waitingShopper();
  run(1);
  ASSERT_TRUE(arrow->activeSelf());
  ASSERT_TRUE(world.find("NotifCanvas/Notif2/Tutup")->getComponent<engine::ui::Button>()->click());
  run(0.5);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
