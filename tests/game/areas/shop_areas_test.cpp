// Shop areas: the saved list replayed at start, the offer or refusal on the buy spot, the
// purchase (leading-comma list, looks, effect, charge) and the refusals the purchase now
// makes itself, so an area is never granted without being paid for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/media/particle_system.h"
#include "engine/physics/colliders.h"
#include "game/shopfloor/tempat_expand.h"
#include "game/shopfloor/tempat_posisi.h"
#include "tests/game/core/workshop_fixture.h"

namespace {

using engine::Prefs;
using gametest::kFrame;

// These tests build seven areas with three looks each, a registry that replays the saved
// purchases, and a buy spot per area, then enter spots and press the buy control by hand. The
// saved list and the balance go into the settings before the first frame, because the registry
// reads the list at start. A purchase passes through the spot to the looks, the effect, the
// balance and the saved list, and the registry notices the completed set of areas on a later
// frame. Look 0 is the bought one, look 1 the for-sale one and look 2 an extra one.
const char* const kNames[] = {"Depan", "Samping", "Gudang", "Bengkel", "Teras", "Lantai Dua", "Atap"};

// The pointers refer to objects held by the fixture's world. Effects are indexed by area id, and
// so are spots, except for the optional eighth, which carries an id of its own.
struct Areas : gametest::Workshop {
  game::ExpandTempat* registry = nullptr;
  std::vector<game::PosisiTempat*> spots;
  std::vector<engine::media::ParticleSystem*> effects;
  engine::Collider* player = nullptr;
  engine::Collider* shopper = nullptr;

  // `saved` is written before the scene starts; nullptr leaves the key absent.
  explicit Areas(int money, const char* saved = nullptr, bool withSpotForMissingArea = false) {
    Prefs::setInt("PlayerMoney", money);
    if (saved) Prefs::setString("SavedIDTempat", saved);
    auto& root = world.createObject("Areas");
    registry = &root.addComponent<game::ExpandTempat>();
    auto& fx = world.createObject("Effects");
    // Collected over the whole loop because each spot receives the full list and the effect is
    // picked from it by area id.
    std::vector<engine::ObjectRef> effectRefs;
    for (int id = 0; id < 7; ++id) {
      game::Tempat area;
      area.IDTempat = id;
      area.NamaTempat = kNames[id];
      // Prices follow from the id: area 0 costs 1000, area 2 costs 3000 and area 3 costs 4000. The
      // balances in the tests are chosen around these.
      area.HargaTempat = 1000 * (id + 1);
      auto& place = world.createObject("Tempat" + std::to_string(id), &root);
      for (int look = 0; look < 3; ++look) {
        auto& meja = world.createObject("Meja" + std::to_string(look), &place);
        meja.setTag("Meja");
        // For sale: the bought look hidden; area 6's extra look waits for the reveal.
        meja.setActive(look == 1 || (look == 2 && id != 6));
        area.Meja.emplace_back(&meja);
      }
      // The area is copied into the list here, so its looks must be filled in before this line.
      registry->tempatList.push_back(area);
      auto& effect = world.createObject("Confetti" + std::to_string(id), &fx);
      effects.push_back(&effect.addComponent<engine::media::ParticleSystem>());
      effectRefs.emplace_back(&effect);
    }
    const int spotCount = withSpotForMissingArea ? 8 : 7;
    for (int id = 0; id < spotCount; ++id) {
      auto& s = world.createObject("BeliTempat" + std::to_string(id));
      auto& spot = s.addComponent<game::PosisiTempat>();
      // Index 7 gets id 42, which matches no area in the registry; the other spots use their index
      // as id.
      spot.IDTempat = id == 7 ? 42 : id;
      spot.Particle = effectRefs;
      spots.push_back(&spot);
    }
    auto& p = world.createObject("Player");
    p.setTag("Player");
    player = &p.addComponent<engine::CapsuleCollider>();
    auto& c = world.createObject("Customer");
    c.setTag("Customer");
    shopper = &c.addComponent<engine::CapsuleCollider>();
    // Starts the registry and the spots, so the objects and references above must be complete by
    // now.
    world.tick(kFrame);
    sounds();
  }
  bool look(int id, int element) const {
    return registry->tempatList[static_cast<size_t>(id)].Meja[static_cast<size_t>(element)]->activeSelf();
  }
  // All three looks have to agree: an area whose bought look is shown while another look is still
  // active does not count as bought.
  bool bought(int id) const { return look(id, 0) && !look(id, 1) && !look(id, 2); }
  std::string saved() const { return Prefs::getString("SavedIDTempat"); }
  // Steps on a spot and presses the offer's buy control.
  void buy(int id) {
    // Entering also logs the area id, so a log captured around this helper begins with that line,
    // as in "3" before the purchase message.
    spots[static_cast<size_t>(id)]->onTriggerEnter(*player);
    spots[static_cast<size_t>(id)]->FungsiBeliMeja();
  }
};

TEST(ShopAreas, TheSavedListIsReplayedAtStartAndTheFourAreasRevealAreaSix) {
  Areas a(0, ",0,1,4,5");
  for (int id : {0, 1, 4, 5}) EXPECT_TRUE(a.bought(id)) << id;
  for (int id : {2, 3}) EXPECT_FALSE(a.bought(id)) << id;
  // Reveal is not purchase: area 6 shows its extra look while its bought look stays hidden.
  EXPECT_TRUE(a.look(6, 2));
  EXPECT_FALSE(a.look(6, 0));
  EXPECT_TRUE(a.registry->IDterpenuhi);
  EXPECT_TRUE(a.registry->revealDone());
  // The registry has stopped replaying.
  Prefs::setString("SavedIDTempat", ",0,1,4,5,3");
  // Area 3 is now in the saved list, yet this frame must not switch its looks, because the reveal
  // has ended the replay.
  a.world.tick(kFrame);
  EXPECT_FALSE(a.bought(3));
}

TEST(ShopAreas, WithoutAllFourTheRegistryReplaysEveryFrame) {
  Areas a(0);
  for (int id = 0; id < 7; ++id) EXPECT_FALSE(a.bought(id)) << id;
  // Only the 2 names an area. The "x", the empty entry and the unknown 99 must be passed over
  // without stopping the replay.
  Prefs::setString("SavedIDTempat", ",2,x,,99");
  a.world.tick(kFrame);
  EXPECT_TRUE(a.bought(2));
  EXPECT_FALSE(a.registry->IDterpenuhi);
  EXPECT_FALSE(a.look(6, 2));
}

TEST(ShopAreas, SteppingOnOffersTheAreaWithExactlyThePriceAndRefusesOneCoinLess) {
  {
    Areas a(3000);
    engine::LogCapture log;
    a.spots[2]->onTriggerEnter(*a.player);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"2"}));
    // Entering a spot stores its area id in the settings even before anything is bought.
    EXPECT_EQ(Prefs::getInt("IDTempats"), 2);
    EXPECT_TRUE(a.sounds().empty());
    // Panels become active one frame after they are requested; panel 0 is the offer and panel 1
    // the notice of too little money.
    a.world.tick(kFrame);
    EXPECT_TRUE(a.panelShown(0));
    EXPECT_FALSE(a.panelShown(1));
  }
  {
    Areas a(2999);
    engine::LogCapture log;
    a.spots[2]->onTriggerEnter(*a.player);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"2", "Uang player tidak cukup untuk membeli tempat Gudang"}));
    EXPECT_EQ(a.sounds(), (std::vector<std::string>{"refuse"}));
    a.world.tick(kFrame);
    EXPECT_FALSE(a.panelShown(0));
    EXPECT_TRUE(a.panelShown(1));
  }
}

TEST(ShopAreas, OnlyThePlayerCountsAndAnUnknownAreaIsLoggedOnEveryEntry) {
  // The balance covers every area, so a missing offer cannot be put down to money.
  Areas a(100000, nullptr, true);
  engine::LogCapture log;
  // The customer's entry must log nothing: the four expected lines are two for each of the
  // player's two entries.
  a.spots[3]->onTriggerEnter(*a.shopper);
  a.spots[7]->onTriggerEnter(*a.player);
  a.spots[7]->onTriggerEnter(*a.player);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"42", "ID Tempat tidak valid.", "42", "ID Tempat tidak valid."}));
  a.world.tick(kFrame);
  for (int panel = 0; panel < 6; ++panel) EXPECT_FALSE(a.panelShown(panel)) << panel;
}

TEST(ShopAreas, APurchaseChargesSwitchesTheLooksAndAppendsToTheSavedList) {
  Areas a(10000);
  engine::LogCapture log;
  a.buy(3);
  EXPECT_EQ(a.saved(), ",3");
  EXPECT_TRUE(a.bought(3));
  EXPECT_EQ(a.storedMoney(), 6000);
  EXPECT_TRUE(a.effects[3]->isPlaying());
  EXPECT_FALSE(a.effects[0]->isPlaying());
  // Stepping on with enough money is silent, so both sounds come from the purchase, in this order.
  EXPECT_EQ(a.sounds(), (std::vector<std::string>{"success", "click"}));
  EXPECT_EQ(Prefs::store().pendingCount(), 0u);
  a.buy(0);
  // Ids are appended in order of purchase and not sorted; the charge for area 0 takes 6000 to
  // 5000.
  EXPECT_EQ(a.saved(), ",3,0");
  EXPECT_EQ(a.storedMoney(), 5000);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"3", "Tempat Bengkel dengan ID 3 berhasil dibeli!", "0",
                                                   "Tempat Depan dengan ID 0 berhasil dibeli!"}));
}

// Mended: the buy control used to grant the area whatever the balance and whether it was
// already bought; the purchase now tests both and refuses like a spot stepped on too poor.
TEST(ShopAreas, APurchaseIsRefusedWhenTheMoneyWentOrTheAreaIsAlreadyBought) {
  Areas a(4000);
  a.spots[3]->onTriggerEnter(*a.player);  // offered: 4000 is the price
  Prefs::setInt("PlayerMoney", 3999);     // spent elsewhere while the offer stood
  a.sounds();
  // Opened after the spot was entered, so the id logged on entry is not part of the comparison
  // below.
  engine::LogCapture log;
  a.spots[3]->FungsiBeliMeja();
  EXPECT_FALSE(a.bought(3));
  // The key must be absent altogether, which shows that the refusal wrote no list at all.
  EXPECT_FALSE(Prefs::hasKey("SavedIDTempat"));
  EXPECT_EQ(a.storedMoney(), 3999);
  EXPECT_FALSE(a.effects[3]->isPlaying());
  EXPECT_EQ(a.sounds(), (std::vector<std::string>{"refuse"}));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Uang player tidak cukup untuk membeli tempat Bengkel"}));
  a.world.tick(kFrame);
  EXPECT_TRUE(a.panelShown(1));

  Prefs::setInt("PlayerMoney", 9000);
  a.buy(3);
  ASSERT_EQ(a.saved(), ",3");
  a.sounds();
  log.clear();
  a.spots[3]->FungsiBeliMeja();  // pressed again
  EXPECT_EQ(a.saved(), ",3");
  // 9000 - 4000 = 5000 after the first press; the second press must neither charge again nor add
  // another 3 to the list.
  EXPECT_EQ(a.storedMoney(), 5000);
  EXPECT_EQ(a.sounds(), (std::vector<std::string>{"refuse"}));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Tempat Bengkel sudah dibeli."}));
}

// Mended: a missing effect used to stop the purchase after the looks had switched, so the
// area showed as bought without being paid for or saved.
TEST(ShopAreas, AMissingEffectIsLoggedAndThePurchaseStillCompletes) {
  Areas a(10000);
  // Indexes 0 to 2 remain, so 3 falls outside. Each spot holds its own copy of the list, so the
  // others keep all their effects.
  a.spots[3]->Particle.resize(3);  // no effect for area 3
  engine::LogCapture log;
  a.buy(3);
  EXPECT_TRUE(a.bought(3));
  EXPECT_EQ(a.storedMoney(), 6000);
  EXPECT_EQ(a.saved(), ",3");
  // Filtered to errors, because the purchase also logs its ordinary lines.
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            (std::vector<std::string>{"PosisiTempat: no celebration effect for area 3."}));
}

TEST(ShopAreas, AnAreaShortOfLooksIsReportedOnceAndTheOthersAreStillReplayed) {
  // The world is built by hand because the fixture gives every area three looks. The settings
  // scope is declared first so that it outlives the world.
  engine::ScopedPrefs prefs;
  Prefs::setString("SavedIDTempat", ",2,3");
  engine::World world;
  auto& registry = world.createObject("Areas").addComponent<game::ExpandTempat>();
  std::vector<engine::GameObject*> looks;
  for (int id : {2, 3}) {
    game::Tempat area;
    area.IDTempat = id;
    // Area 2 gets two looks and area 3 gets three, so the flat list holds area 2 at indexes 0 and
    // 1 and area 3 at 2 to 4.
    for (int look = 0; look < (id == 2 ? 2 : 3); ++look) {
      auto& meja = world.createObject("Meja" + std::to_string(id) + std::to_string(look));
      meja.setActive(look != 0);
      looks.push_back(&meja);
      area.Meja.emplace_back(&meja);
    }
    registry.tempatList.push_back(area);
  }
  engine::LogCapture log;
  // The four revealing areas are not complete, so the replay runs on each of these frames; the
  // single expected warning shows that it is not repeated.
  world.runFrames(5, kFrame);
  EXPECT_TRUE(looks[0]->activeSelf());   // area 2: bought look shown
  EXPECT_FALSE(looks[1]->activeSelf());  // for-sale look hidden
  EXPECT_TRUE(looks[2]->activeSelf());   // area 3, replayed after the short one
  EXPECT_FALSE(looks[3]->activeSelf());
  EXPECT_FALSE(looks[4]->activeSelf());
  EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{
                             {engine::LogLevel::Warning,
                              "ExpandTempat: area 2 needs three looks in Meja; the missing ones are passed over."}}));
}

TEST(ShopAreas, LeavingASpotTakesTheOfferDownAndNoOtherPanel) {
  Areas a(10000);
  a.notif->NotifCustom(2);  // the cashier's notice, whose index is this area's number
  a.spots[2]->onTriggerEnter(*a.player);
  // A second is enough for both panels to finish growing to scale 5, so any later change comes
  // from leaving the spot.
  a.world.runSeconds(1.0, kFrame);
  ASSERT_EQ(a.panels[0]->transform().localScale().x, 5);
  a.spots[2]->onTriggerExit(*a.shopper);
  a.world.runSeconds(1.0, kFrame);
  EXPECT_EQ(a.panels[0]->transform().localScale().x, 5);
  a.spots[2]->onTriggerExit(*a.player);
  a.world.runSeconds(1.0, kFrame);
  EXPECT_EQ(a.panels[0]->transform().localScale().x, 0);
  // Leaving closes the offer panel and not the panel whose index equals the area id, so the
  // cashier's notice keeps its full size.
  EXPECT_EQ(a.panels[2]->transform().localScale().x, 5);
  EXPECT_EQ(a.spots[2]->IDTempats, 2);
}

TEST(ShopAreas, BuyingTheLastOfTheFourWithAreaSixBoughtShowsItsExtraLookNextFrame) {
  // Of the four areas only 5 is missing, and area 6 is already bought, so the replay at start has
  // hidden its extra look.
  Areas a(100000, ",6,0,1,4");
  EXPECT_TRUE(a.bought(6));
  a.buy(5);
  // The purchase itself does not reveal anything; the registry finds the set complete when it runs
  // on the next frame.
  EXPECT_FALSE(a.look(6, 2));
  a.world.tick(kFrame);
  EXPECT_TRUE(a.look(6, 2));
  EXPECT_TRUE(a.registry->revealDone());
}

TEST(ShopAreas, DisableMeja2PlaysTheEffectAndHidesTheExtraLook) {
  Areas a(0);
  a.spots[4]->onTriggerEnter(*a.player);
  // With a balance of 0 the entry was refused with a sound, which is dropped here. The effect
  // below plays all the same.
  a.sounds();
  a.spots[4]->DisableMeja2();
  EXPECT_TRUE(a.effects[4]->isPlaying());
  EXPECT_FALSE(a.look(4, 2));
  EXPECT_TRUE(a.look(4, 1));
}

TEST(ShopAreas, EffectsAreStoppedAtStart) {
  Areas a(0);
  for (auto* e : a.effects) EXPECT_FALSE(e->isPlaying());
}

}  // namespace
