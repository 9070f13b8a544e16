// Claim codes against a server of the test's own: the trimmed file is the one valid code,
// each device redeems a code once, and every failure refuses without paying.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/url_opener.h"
#include "engine/services/web_request.h"
#include "game/core/keys.h"
#include "tests/engine/services/loopback_server.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace {

using engine::Prefs;
using rewardstest::kFrame;
using rewardstest::Rewards;
using servicestest::LoopbackServer;
using servicestest::Route;

constexpr const char* kInvalid = "Kode klaim tidak valid. Silakan coba lagi.";
// Comes from the saved list, after a download. The refusal right after a success has a slightly
// different text and needs no download.
constexpr const char* kRedeemedBefore = "Kode klaim sudah pernah digunakan sebelumnya.";
constexpr const char* kSuccess = "Kode klaim berhasil! Koin ditambahkan: 300";

// The server is declared first and so outlives the game that downloads from it. A test types a
// code, presses, lets settle wait for the transfer, and then reads the log, the money, the saved
// list and the sounds. Rewards is built with its default here, fresh prefs, so no test sees codes
// redeemed by another.
struct Claims : ::testing::Test {
  LoopbackServer server;
  Rewards game;
  Claims() {
    // The body ends in a line break, so each test that keeps this route also depends on the file
    // being trimmed.
    server.route("/kode.txt", Route{200, "KODE-2026\n"});
    game.claim->claimCodeFileName = server.url("/kode.txt");
  }
  // Types `code`, presses the redeem button and waits for the answer.
  void redeem(const std::string& code) {
    game.field->setText(code);
    press();
  }
  void press() {
    game.claim->OnClaimButtonClicked();
    settle();
  }
  void settle() {
    // The transfer runs in real time, so frames are ticked until none is open instead of a fixed
    // number. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(servicestest::tickUntil(
        game.world, [&] { return engine::WebSystem::of(game.world).openTransfers() == 0; }));
    // A finished transfer is not yet a handled answer; two more frames let the claim act on it.
    game.world.runFrames(2, kFrame);
  }
  std::string claimed() { return Prefs::getString(game::keys::ClaimedCodes); }
};

TEST_F(Claims, TheCodeWithTheFilesLineBreakAndTypedBlanksIsAccepted) {
  engine::LogCapture log;
  redeem("  KODE-2026 ");
  // The typed text is logged with its blanks and the server's code already trimmed.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Input Code:   KODE-2026 ", "Claim Code dari Server: KODE-2026",
                                                   kSuccess, "KODE-2026"}));
  EXPECT_EQ(game.storedMoney(), 300);
  // Each redeemed code is appended with a comma behind it, so the list ends in one.
  EXPECT_EQ(claimed(), "KODE-2026,");
  EXPECT_EQ(game.field->text, "");
  EXPECT_EQ(game.sounds(), (std::vector<std::string>{"success"}));
  EXPECT_TRUE(game.panelShown(4));
}

TEST_F(Claims, AnotherLetterCaseIsRefusedAsInvalid) {
  engine::LogCapture log;
  redeem("kode-2026");
  EXPECT_EQ(log.count(kInvalid), 1u);
  EXPECT_EQ(game.storedMoney(), 0);
  // A refusal must not even create the key.
  EXPECT_FALSE(Prefs::hasKey(game::keys::ClaimedCodes));
  EXPECT_EQ(game.sounds(), (std::vector<std::string>{"refuse"}));
  EXPECT_TRUE(game.panelShown(5));
}

TEST_F(Claims, AfterSuccessTheNextPressIsRefusedWithoutADownload) {
  redeem("KODE-2026");
  // Takes out the success sound, so that the list read below holds just the refusal.
  game.sounds();
  engine::LogCapture log;
  press();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Kode klaim sudah digunakan sebelumnya."}));
  // Still the one hit of the first redeem: after a success the press is refused before any request
  // goes out.
  EXPECT_EQ(server.hits("/kode.txt"), 1);
  EXPECT_EQ(game.sounds(), (std::vector<std::string>{"refuse"}));
  EXPECT_EQ(game.storedMoney(), 300);
}

TEST_F(Claims, TheFirstRedeemedCodeIsRefusedAgainTrimmedOrNot) {
  redeem("KODE-2026");
  for (const char* typed : {"KODE-2026", " KODE-2026", "KODE-2026\t"}) {
    // Lifts the block that a success leaves behind. Without it the press would stop early and
    // never reach the saved list, which is what has to refuse here.
    game.claim->RefreshClaim();
    game.sounds();
    engine::LogCapture log;
    redeem(typed);
    EXPECT_EQ(log.count(kRedeemedBefore), 1u) << typed;
    EXPECT_TRUE(game.sounds().empty()) << typed;  // this refusal has no sound
  }
  EXPECT_EQ(game.storedMoney(), 300);
  EXPECT_EQ(claimed(), "KODE-2026,");
}

TEST_F(Claims, ANewlyPublishedCodeIsRedeemedOnADeviceWithEarlierCodes) {
  redeem("KODE-2026");
  // The body starts with a UTF-8 byte order mark and ends in CR LF, and both must be dropped
  // before comparing. The K ends the last hex escape; a code starting with a letter from A to F
  // would be swallowed by it.
  server.route("/kode.txt", Route{200, "\xEF\xBB\xBFKODE-BARU\r\n"});
  game.claim->RefreshClaim();
  EXPECT_EQ(game.field->text, "");
  engine::LogCapture log;
  redeem("KODE-BARU");
  EXPECT_EQ(log.count(kSuccess), 1u);
  EXPECT_EQ(game.storedMoney(), 600);
  EXPECT_EQ(claimed(), "KODE-2026,KODE-BARU,");
}

TEST_F(Claims, TwoQuickPressesPayOnce) {
  game.field->setText("KODE-2026");
  engine::LogCapture log;
  game.claim->OnClaimButtonClicked();
  // The first answer is not in yet, so nothing blocks this press and it downloads too. Its answer
  // then finds the code in the saved list and is refused, hence two hits but 300 coins.
  game.claim->OnClaimButtonClicked();
  settle();
  EXPECT_EQ(server.hits("/kode.txt"), 2);
  EXPECT_EQ(log.count(kSuccess), 1u);
  EXPECT_EQ(log.count(kRedeemedBefore), 1u);
  EXPECT_EQ(game.storedMoney(), 300);
  EXPECT_EQ(claimed(), "KODE-2026,");
}

TEST_F(Claims, ACodeWithACommaIsRefusedAsInvalid) {
  // The comma separates the saved codes, so this one would be stored as KODE and 2026. It is
  // refused although it equals the file, and the second round shows that the first left nothing
  // behind.
  server.route("/kode.txt", Route{200, "KODE,2026"});
  for (int attempt = 0; attempt < 2; ++attempt) {
    engine::LogCapture log;
    redeem("KODE,2026");
    EXPECT_EQ(log.count(kInvalid), 1u);
  }
  EXPECT_EQ(game.storedMoney(), 0);
  EXPECT_FALSE(Prefs::hasKey(game::keys::ClaimedCodes));
}

// The name doubles as the path on the server, and error is the tail of the logged line.
struct ServerFailure {
  const char* name;
  Route route;
  const char* error;
};

TEST_F(Claims, EveryServerFailureRefusesWhateverWasTyped) {
  const std::string huge(100 * 1024, 'K');
  // The 404 and 500 answers carry the valid code in their body, so a body must not count when the
  // status is an error. The /putar route redirects to itself and would never end without a limit.
  const ServerFailure cases[] = {
      {"/hilang", Route{404, "KODE-2026"}, "HTTP 404"},
      {"/rusak", Route{500, "KODE-2026"}, "HTTP 500"},
      {"/besar", Route{200, huge}, "body too large"},
      {"/putar", Route{302, "", "Location: /putar\r\n"}, "too many redirects"},
      {"/ftp", Route{302, "", "Location: ftp://127.0.0.1/kode.txt\r\n"}, "only http and https addresses are allowed"},
  };
  for (const auto& c : cases) {
    server.route(c.name, c.route);
    game.claim->claimCodeFileName = server.url(c.name);
    // A failed download leaves the server's code empty, so an empty field would equal it. That
    // match must be refused as well.
    for (const char* typed : {"KODE-2026", ""}) {
      engine::LogCapture log;
      redeem(typed);
      EXPECT_EQ(log.lines(),
                (std::vector<engine::LogLine>{
                    {engine::LogLevel::Error, std::string("Gagal memuat teks dari server: ") + c.error},
                    {engine::LogLevel::Info, std::string("Input Code: ") + typed},
                    {engine::LogLevel::Info, "Claim Code dari Server: "},
                    {engine::LogLevel::Info, kInvalid}}))
          << c.name;
    }
  }
  EXPECT_EQ(game.storedMoney(), 0);
}

TEST_F(Claims, AnUnreachableServerRefusesEverything) {
  game.claim->claimCodeFileName = "http://127.0.0.1:" + std::to_string(servicestest::closedPort()) + "/kode.txt";
  // The single blank trims to nothing and so tests the same empty match by another way.
  for (const char* typed : {"KODE-2026", "", " "}) {
    engine::LogCapture log;
    redeem(typed);
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Gagal memuat teks dari server: Couldn't connect to server"}));
    EXPECT_EQ(log.count(kInvalid), 1u);
  }
  EXPECT_EQ(game.storedMoney(), 0);
}

TEST_F(Claims, BinaryBytesFromTheServerAreRefused) {
  // The length is given because a plain literal would end at the zero byte and leave only KODE.
  // The 11 bytes are KODE, the zero, -2026 and the last byte.
  server.route("/kode.txt", Route{200, std::string("KODE\x00-2026\xff", 11)});
  engine::LogCapture log;
  redeem("KODE-2026");
  EXPECT_EQ(log.count(kInvalid), 1u);
  EXPECT_EQ(game.storedMoney(), 0);
}

TEST_F(Claims, ASlowServerTimesOutAndPaysNothing) {
  server.route("/lambat", Route{200, "KODE-2026", "", 12});
  game.claim->claimCodeFileName = server.url("/lambat");
  engine::LogCapture log;
  redeem("KODE-2026");
  EXPECT_EQ(log.texts(engine::LogLevel::Error), (std::vector<std::string>{"Gagal memuat teks dari server: timeout"}));
  EXPECT_EQ(game.storedMoney(), 0);
}

TEST_F(Claims, LeavingTheSceneDuringTheDownloadPaysNothing) {
  server.route("/kode.txt", Route{200, "KODE-2026", "", 0.3});
  game.world.registerScene("Garasi", [](engine::World&) {});
  game.field->setText("KODE-2026");
  game.claim->OnClaimButtonClicked();
  // Gets the request under way before the scene is left.
  game.world.tick(kFrame);
  game.world.loadScene("Garasi");
  engine::LogCapture log;
  for (int i = 0; i < 30; ++i) {
    game.world.tick(kFrame);
    // Ticks move only game time while the server answers in real time. Thirty rounds of 20 ms give
    // a late answer about 0.6 s to arrive and do harm.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(log.texts().empty());
  EXPECT_EQ(game.storedMoney(), 0);
}

TEST_F(Claims, ThePopUpOpensAndClosesAndTheSocialLinkIsLoggedHeadless) {
  game.claim->ClaimMode();
  EXPECT_TRUE(game.popup->activeSelf());
  game.claim->TutupClaim();
  EXPECT_FALSE(game.popup->activeSelf());
  engine::LogCapture log;
  game.claim->btn_urlTiktokSarut("https://example.com/rodadua");
  game.claim->btn_urlTiktokSarut("file:///etc/passwd");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Open URL (no browser here): https://example.com/rodadua",
                             "Refused to open \"file:///etc/passwd\": only http and https addresses are opened."}));
}

}  // namespace
