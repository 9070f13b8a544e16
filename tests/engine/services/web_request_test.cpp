// Web GET against a server of the test's own on loopback: every failure ends with its own
// error text, none crashes, and completions arrive at the start of a later frame.
#include "engine/services/web_request.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/services/loopback_server.h"

namespace {

using servicestest::LoopbackServer;
using servicestest::Route;
using servicestest::tickUntil;

// Fetches `url` and ticks until the answer arrives.
engine::WebResult fetch(engine::World& world, const std::string& url, engine::WebLimits limits = {}) {
  // The handle stays in scope while ticking, because dropping it would drop the request. The check
  // is an EXPECT since gtest's ASSERT macros need a function returning void; after a failed wait
  // the caller still gets whatever result the handle holds.
  engine::WebRequest request = engine::WebSystem::of(world).get(url, {}, limits);
  EXPECT_TRUE(tickUntil(world, [&] { return request.done(); })) << url;
  return request.result();
}

TEST(WebRequest, DeliversTheBodyOfA200ByteForByte) {
  LoopbackServer server;
  // The explicit length is needed: the first byte is zero, so building the string from the pointer
  // alone would give an empty one.
  const std::string binary("\x00\x01\xff\xfe kode\r\n\x7f", 12);
  server.route("/kode.txt", Route{200, "KODE123\n"});
  server.route("/binary", Route{200, binary});
  engine::World world;
  engine::WebResult text = fetch(world, server.url("/kode.txt"));
  EXPECT_TRUE(text.ok);
  EXPECT_EQ(text.status, 200);
  EXPECT_EQ(text.body, "KODE123\n");
  EXPECT_EQ(text.error, "");
  engine::WebResult bytes = fetch(world, server.url("/binary"));
  EXPECT_TRUE(bytes.ok);
  EXPECT_EQ(bytes.body, binary);
}

// One row of the failure table. The name is both the path served and the label printed when a
// check fails.
struct FailureCase {
  const char* name;
  Route route;
  const char* error;
};

TEST(WebRequest, EachFailureEndsWithItsOwnError) {
  LoopbackServer server;
  // The requests below use the default limits, so the default body limit has to lie under these
  // 204800 bytes for the size cases to hold.
  const std::string huge(200 * 1024, 'x');
  // Two rows settle which rule wins: an oversized 404 reports its status and not its size, and a
  // redirect is held to the same scheme rule as the first address, so a server cannot lead a
  // request to ftp or file.
  const FailureCase cases[] = {
      {"/missing", Route{404, "nope"}, "HTTP 404"},
      {"/broken", Route{500, "oops"}, "HTTP 500"},
      {"/huge", Route{200, huge}, "body too large"},
      {"/huge-unannounced", Route{200, huge, "", 0, true}, "body too large"},
      {"/huge-404", Route{404, huge}, "HTTP 404"},
      {"/loop", Route{302, "", "Location: /loop\r\n"}, "too many redirects"},
      {"/to-ftp", Route{302, "", "Location: ftp://127.0.0.1/kode.txt\r\n"},
       "only http and https addresses are allowed"},
      {"/to-file", Route{301, "", "Location: file:///etc/passwd\r\n"}, "only http and https addresses are allowed"},
  };
  for (const auto& c : cases) server.route(c.name, c.route);
  engine::World world;
  for (const auto& c : cases) {
    engine::WebResult r = fetch(world, server.url(c.name));
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // A failed request hands over no body, even where the server did send one, such as the "nope"
    // of the 404.
    EXPECT_EQ(r.body, "") << c.name;
  }
  // Three redirects are followed, the fourth is one too many.
  EXPECT_EQ(server.hits("/loop"), 4);
}

TEST(WebRequest, FollowsUpToThreeRedirects) {
  LoopbackServer server;
  server.route("/a", Route{302, "", "Location: /b\r\n"});
  server.route("/b", Route{301, "", "Location: /c\r\n"});
  server.route("/c", Route{307, "", "Location: /kode.txt\r\n"});
  server.route("/kode.txt", Route{200, "SAMPAI"});
  engine::World world;
  // The chain /a, /b, /c, /kode.txt is exactly three redirects, the most that are followed, and
  // each Location is a bare path that has to be resolved against the server's address.
  engine::WebResult r = fetch(world, server.url("/a"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "SAMPAI");
}

TEST(WebRequest, ASlowServerTimesOut) {
  LoopbackServer server;
  server.route("/slow", Route{200, "late", "", 3.0});
  engine::World world;
  engine::WebLimits quick;
  quick.totalTimeout = 0.4;
  // Real time is measured because world time only moves by the ticks. Finishing under 3 s shows
  // the request was cut off at its 0.4 s limit and did not wait for the late answer.
  auto started = std::chrono::steady_clock::now();
  engine::WebResult r = fetch(world, server.url("/slow"), quick);
  EXPECT_EQ(r.error, "timeout");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(WebRequest, ConnectionAndAddressFailures) {
  engine::World world;
  engine::WebResult refused = fetch(world, "http://127.0.0.1:" + std::to_string(servicestest::closedPort()) + "/");
  EXPECT_EQ(refused.error, "Couldn't connect to server");
  // No HTTP response was received, so there is no status to report.
  EXPECT_EQ(refused.status, 0);
  for (const char* address : {"ftp://127.0.0.1/kode.txt", "file:///etc/passwd", "javascript:alert(1)", ""}) {
    engine::WebResult r = fetch(world, address);
    EXPECT_EQ(r.error, "only http and https addresses are allowed") << address;
  }
  // The .invalid top-level domain is reserved and never resolves. Only the host name is looked for
  // in the error, which leaves the rest of the wording free.
  engine::WebResult unresolved = fetch(world, "http://nama-yang-tidak-ada.invalid/kode.txt");
  EXPECT_FALSE(unresolved.ok);
  EXPECT_NE(unresolved.error.find("nama-yang-tidak-ada.invalid"), std::string::npos) << unresolved.error;
}

TEST(WebRequest, HttpsWithAnUntrustedCertificateFails) {
  servicestest::UntrustedTlsServer tls;
  if (!tls.started()) GTEST_SKIP() << "the openssl program is not installed";
  engine::World world;
  engine::WebResult r = fetch(world, tls.url());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("SSL certificate problem"), std::string::npos) << r.error;
  EXPECT_EQ(r.body, "");
}

TEST(WebRequest, CompletionsArriveAtTheStartOfALaterFrameNeverInsideTheCall) {
  LoopbackServer server;
  server.route("/kode.txt", Route{200, "A"});
  engine::World world;
  std::vector<long long> deliveredIn;
  // Stays true until both get calls have returned, so a completion run from inside either call
  // fails the check in its lambda.
  bool insideCall = true;
  auto request = engine::WebSystem::of(world).get(server.url("/kode.txt"), [&](const engine::WebResult& r) {
    EXPECT_FALSE(insideCall);
    EXPECT_TRUE(r.ok);
    deliveredIn.push_back(world.time().frameCount);
  });
  // Even a refusal known at once waits for the next frame.
  auto refused = engine::WebSystem::of(world).get("ftp://x/", [&](const engine::WebResult&) {
    EXPECT_FALSE(insideCall);
    deliveredIn.push_back(world.time().frameCount);
  });
  insideCall = false;
  EXPECT_FALSE(request.done());
  EXPECT_FALSE(refused.done());
  // Only the loopback request is waited for; the refusal needs no network and must have been
  // delivered by then.
  ASSERT_TRUE(tickUntil(world, [&] { return request.done(); }));
  EXPECT_TRUE(refused.done());
  ASSERT_EQ(deliveredIn.size(), 2u);
  EXPECT_EQ(deliveredIn[0], 1);  // the refusal, in the first frame after the call
  // Both handles are still alive here, so the zero comes from the transfers having ended and not
  // from a dropped handle.
  EXPECT_EQ(engine::WebSystem::of(world).openTransfers(), 0u);
}

TEST(WebRequest, ASceneChangeOrADroppedHandleDropsTheCompletion) {
  LoopbackServer server;
  server.route("/slow", Route{200, "late", "", 0.3});
  engine::World world;
  world.registerScene("Lain", [](engine::World&) {});
  int calls = 0;
  {
    auto dropped = engine::WebSystem::of(world).get(server.url("/slow"), [&](const engine::WebResult&) { ++calls; });
    // One tick while the 0.3 s answer is still pending, so the closing brace drops the handle of a
    // request in flight.
    world.tick(1.0 / 60);
  }
  EXPECT_EQ(engine::WebSystem::of(world).openTransfers(), 0u);
  auto kept = engine::WebSystem::of(world).get(server.url("/slow"), [&](const engine::WebResult&) { ++calls; });
  world.tick(1.0 / 60);
  world.loadScene("Lain");
  // Forty rounds of 20 ms are at least 0.8 s of real time, well past the server's 0.3 s delay, so
  // a completion that had survived would have been counted.
  for (int i = 0; i < 40; ++i) {
    world.tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(calls, 0);
  // A request dropped by a scene change never becomes done, so code that waits on done() alone
  // would wait forever.
  EXPECT_FALSE(kept.done());
  kept.cancel();  // safe after its scene went away
}

}  // namespace
