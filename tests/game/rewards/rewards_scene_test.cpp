// The rewards as scene content: the small rewards scene (whose "Hadiah" canvas and
// "JadwalIklan" schedule are what the workshop gets) and the two templates, loaded from
// their files and played through their buttons.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/advertising.h"
#include "engine/services/local_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "game/core/keys.h"
#include "game/rewards/ads_manager.h"
#include "game/rewards/claim_code.h"
#include "tests/engine/services/loopback_server.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace {

using engine::Prefs;
using rewardstest::kFrame;
using rewardstest::kMoment;

// The rewards scene from this folder, templates from the game's scenes folder.
engine::scene::SceneLoader rewardsLoader() {
  // The small scene is the tests' own, but its templates come from the game's folder, so a change
  // to the real templates shows up here.
  auto scenes = engine::scene::folderFiles(RODADUA_SOURCE_DIR "/tests/game/rewards/scenes");
  auto game = engine::scene::folderFiles(RODADUA_SOURCE_DIR "/scenes");
  // Searching backwards from position 0 can match only at the start, which makes it a prefix test.
  // Both file readers are captured by copy because the locals are gone once the loader is
  // returned.
  return engine::scene::SceneLoader(
      [scenes, game](const std::string& path) { return path.rfind("templates/", 0) == 0 ? game(path) : scenes(path); },
      {"Hadiah"});
}

std::string textAt(engine::World& w, const char* path) {
  engine::GameObject* o = w.find(path);
  // A missing object or label gives a text that no label is expected to have, so the comparison
  // fails readably instead of crashing.
  return o && o->getComponent<engine::ui::Text>() ? o->getComponent<engine::ui::Text>()->text : "<none>";
}

void press(engine::World& w, const char* path) {
  engine::GameObject* o = w.find(path);
  ASSERT_NE(o, nullptr) << path;
  // Must return true, so a button that does not take the click fails here and not in some later
  // check. Like the null check above, it ends only this helper.
  ASSERT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path;
}

// The world is declared last and therefore goes first, while the store, clock and culture it may
// still use are in place. It stays empty until a test calls open or builds one, since one test
// needs no scene and another opens it twice.
struct RewardsScene : ::testing::Test {
  engine::ScopedPrefs prefs;
  engine::ScopedClock clock{kMoment};
  engine::ScopedCulture culture{"id_ID", "Asia/Jakarta"};
  rewardstest::AdSettings restore;
  std::unique_ptr<engine::World> world;

  void open() {
    world = std::make_unique<engine::World>();
    // Catches the lines of loading, so that an error in a scene or template file stops the opening
    // before a frame is played. Warnings are let through.
    engine::LogCapture log;
    rewardsLoader().registerScenes(*world);
    world->loadScene("Hadiah");
    ASSERT_EQ(log.texts(engine::LogLevel::Error), std::vector<std::string>{});
    // The labels are filled by the time this first frame ends, so tests may read them right after
    // opening.
    world->tick(kFrame);
  }
};

TEST_F(RewardsScene, ThreeWatchedClaimsThenTheWaitLineAndTheLabelCountingDownAcrossARestart) {
  open();
  EXPECT_EQ(textAt(*world, "Hadiah/KoinGratis/Status"), "GRATIS +1000 Coin");
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    press(*world, "Hadiah/KoinGratis/Tonton");
    // One frame brings the advertisement's answer; the other gives the money line time to follow.
    world->runFrames(2, kFrame);
  }
  EXPECT_EQ(log.count("Rewarded: 1000 coins"), 3u);
  EXPECT_EQ(textAt(*world, "HUD/Uang"), "3000");
  world->runSeconds(1, kFrame);
  // The rest has run for one second and two frames, so 3598 s and a fraction are left. The label
  // drops the fraction and reads 59m:58s, while the log line below rounds up to 3599.
  EXPECT_EQ(textAt(*world, "Hadiah/KoinGratis/Waktu"), "Gratis Dalam 00h:59m:58s");
  EXPECT_FALSE(world->find("Hadiah/KoinGratis/Status")->activeSelf());
  log.clear();
  press(*world, "Hadiah/KoinGratis/Tonton");
  world->runFrames(2, kFrame);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Anda telah mencapai batas klaim. Harap tunggu 3599 detik untuk klaim berikutnya."}));
  // Closed and opened again ten minutes later: the rest goes on from the saved exit time.
  world->notifyQuit();
  world.reset();
  // The 600 s come off the 3598 and a fraction saved at the quit. That leaves 2998 and a fraction,
  // which is 49m:58s, and the frame played while opening does not change the whole second.
  clock.advance(600);
  open();
  EXPECT_EQ(textAt(*world, "Hadiah/KoinGratis/Waktu"), "Gratis Dalam 00h:49m:58s");
  EXPECT_EQ(Prefs::getInt(game::keys::PlayerMoney), 3000);
}

TEST_F(RewardsScene, TheClaimPopUpRedeemsACodeFromTheServer) {
  servicestest::LoopbackServer server;
  server.route("/kode.txt", servicestest::Route{200, "RODA-DUA\n"});
  open();
  // Replaces the address from the scene file; it has to happen before the redeem press, which
  // starts the download.
  world->find("Hadiah/KodeKlaim")->getComponent<game::ClaimCode>()->claimCodeFileName = server.url("/kode.txt");
  press(*world, "Hadiah/KodeKlaim/Buka");
  EXPECT_TRUE(world->find("Hadiah/KodeKlaim/Popup")->activeSelf());
  world->find("Hadiah/KodeKlaim/Popup/Kode")->getComponent<engine::ui::InputField>()->setText("RODA-DUA");
  engine::LogCapture log;
  press(*world, "Hadiah/KodeKlaim/Popup/Tukar");
  // Waits for the success line and not for a number of frames, because the download takes real
  // time.
  ASSERT_TRUE(servicestest::tickUntil(*world, [&] { return log.contains("Kode klaim berhasil! Koin ditambahkan: 300"); }));
  world->runFrames(2, kFrame);
  EXPECT_EQ(textAt(*world, "HUD/Uang"), "300");
  EXPECT_TRUE(world->find("NotifCanvas/Notif4")->activeSelf());
  press(*world, "Hadiah/KodeKlaim/Popup/btn_urlTiktokSarut");
  EXPECT_TRUE(log.contains("Open URL (no browser here): https://example.com/rodadua/sosial"));
  press(*world, "Hadiah/KodeKlaim/Popup/Tutup");
  EXPECT_FALSE(world->find("Hadiah/KodeKlaim/Popup")->activeSelf());
}

// Both templates are spawned without a scene, under a canvas made by hand. Each button has to
// reach the component of its own copy, not the one in the template it was copied from.
TEST_F(RewardsScene, SpawnedTemplatesAnswerTheirOwnButtons) {
  world = std::make_unique<engine::World>();
  auto loader = rewardsLoader();
  engine::GameObject& offerTemplate = loader.loadTemplate(*world, "KoinGratis");
  engine::GameObject& claimTemplate = loader.loadTemplate(*world, "KodeKlaim");
  auto& canvas = world->createObject("Kanvas");
  canvas.addComponent<engine::ui::Canvas>();
  engine::GameObject& offer = world->instantiate(offerTemplate, &canvas);
  engine::GameObject& claimCopy = world->instantiate(claimTemplate, &canvas);
  world->tick(kFrame);
  auto* ads = offer.getComponent<game::AdsManager>();
  ASSERT_NE(ads, nullptr);
  // The shared instance must be the spawned copy, although a template with the same component was
  // loaded earlier.
  EXPECT_EQ(game::AdsManager::instance.get(), ads);
  EXPECT_EQ(offer.find("Status")->getComponent<engine::ui::Text>()->text, "GRATIS +1000 Coin");
  engine::LogCapture log;
  ASSERT_TRUE(offer.find("Tonton")->getComponent<engine::ui::Button>()->click());
  world->tick(kFrame);
  EXPECT_EQ(ads->ClaimCount(), 1);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Rewarded: 1000 coins"}));
  auto* claim = claimCopy.getComponent<game::ClaimCode>();
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->claimCodeFileName, "https://example.com/rodadua/kode-klaim.txt");
  ASSERT_TRUE(claimCopy.find("Buka")->getComponent<engine::ui::Button>()->click());
  EXPECT_TRUE(claimCopy.find("Popup")->activeSelf());
  // The template's pop-up stays closed, which proves that the click opened the copy's.
  EXPECT_FALSE(claimTemplate.find("Popup")->activeSelf());
}

TEST_F(RewardsScene, TheWarningComesAfterFiveMinutesAndTheInterstitialAMinuteLater) {
  open();
  engine::LogCapture log;
  // Steps of 0.1 s keep the five minutes to about 3000 frames. Only the warning may be logged by
  // then.
  world->runSeconds(300, 0.1);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Iklan akan muncul dalam 1 menit"}));
  // The interstitial is asked for in the frame the minute ends; the stand-in closes it at
  // the start of a later frame, never inside the call that asked.
  world->runSeconds(60.5, 0.1);
  // The minute is overrun by half a second, about five frames, so the closing line has time to
  // arrive.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Iklan akan muncul dalam 1 menit", "Load Iklan", "Muncul iklan...",
                                                   "Interstitial closed -> Resume Game"}));
}

}  // namespace
