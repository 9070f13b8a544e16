#pragma once
// Web GET that never holds up the frame. Transfers run on curl's multi interface, which the
// web system drives at the start of every frame (step 1) while any transfer is open; a
// finished transfer is delivered there too, on the main thread and never inside the call
// that started it. A routine waits for one without blocking:
//
//   engine::WebRequest request = engine::WebSystem::of(world()).get(address);
//   while (!request.done()) co_await engine::nextFrame();
//   if (request.result().ok) use(request.result().body);
//
// Limits that protect the player: http and https only (also after a redirect), TLS
// verification on, at most 3 redirects, a connect timeout and a whole-transfer timeout, and
// a cap on the body (a larger body is an error, never a cut-short success). A request whose
// handle is dropped, or whose scene goes away, is cancelled and delivers nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// What protects the player from a slow or hostile server.
struct WebLimits {
  // Seconds allowed to reach the server.
  double connectTimeout = 5;
  // Seconds allowed for the whole transfer, redirects included.
  double totalTimeout = 10;
  // Redirects followed before the transfer fails.
  int maxRedirects = 3;
  // Largest body accepted, in bytes.
  size_t maxBodyBytes = 64 * 1024;
};

// How a transfer ended.
struct WebResult {
  // True for a complete 2xx answer within the limits.
  bool ok = false;
  // The final HTTP status (0 when no answer arrived).
  long status = 0;
  // The body, byte for byte (may hold any bytes); empty unless ok.
  std::string body;
  // Why it failed: "HTTP 404", "timeout", "body too large", "too many redirects", or the
  // resolver's, connection's or TLS's own message. Empty when ok.
  std::string error;
};

namespace detail {
struct WebTransfer;
}

// One request in flight; dropping it cancels the transfer. Move-only.
class WebRequest {
 public:
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<detail::WebTransfer> t) : transfer_(std::move(t)) {}
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& o) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // True once the result was delivered (at the start of a frame after the one that asked).
  bool done() const;
  // The result; meaningful once done().
  const WebResult& result() const;
  // Stops the transfer; nothing is delivered after this.
  void cancel();

 private:
  std::shared_ptr<detail::WebTransfer> transfer_;
};

// The scene's web transfers; created on first use, and gone (cancelling every transfer)
// with the scene.
class WebSystem : public System {
 public:
  explicit WebSystem(World& world);
  ~WebSystem() override;

  // The world's web system.
  static WebSystem& of(World& world) { return world.system<WebSystem>(); }

  // Starts a GET of `address`. `done`, when given, runs with the result on delivery (not
  // after a cancel). An address that is not http or https fails on delivery like any other
  // error; nothing is sent for it.
  WebRequest get(const std::string& address, std::function<void(const WebResult&)> done = {},
                 const WebLimits& limits = {});
  // Transfers still open.
  size_t openTransfers() const;

  // Internal: the transfer machinery (curl's multi handle and the open transfers).
  struct Core;

 private:
  void schedulePoll();
  void poll();
  std::shared_ptr<Core> core_;
  bool pollScheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
