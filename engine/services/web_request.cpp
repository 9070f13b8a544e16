/*
 * Runs GET transfers on one curl multi handle, driven from calls posted to the world. get
 * registers a transfer and schedules a poll; poll lets curl work, turns ended transfers into
 * results, delivers them and schedules itself again while any are open. A WebTransfer is shared by
 * the caller's WebRequest and the Core's open list, and either side can cancel it. Early failures
 * take the same road through poll, so no completion runs inside get.
 */
#include "engine/services/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr const char* kSchemeRefused = "only http and https addresses are allowed";

void initCurlOnce() {
  // curl's global setup belongs to the process, not to a scene, so later WebSystems skip it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool httpOrHttps(const std::string& address) {
  auto startsWith = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (address.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// At least 1 ms, because curl reads 0 as "use the default" for connecting and "no limit" for the
// whole transfer. 5 seconds give 5000, 0 gives 1.
long millis(double seconds) { return static_cast<long>(std::max(1.0, seconds * 1000.0)); }
}  // namespace

namespace detail {
// State moves one way: open, then finished once the result is known, then delivered. A cancel
// before delivery ends it at any point.
struct WebTransfer {
  CURL* easy = nullptr;
  // Weak, because Core holds the transfers: a strong pointer would form a cycle, and a handle kept
  // after the scene would keep curl running.
  std::weak_ptr<WebSystem::Core> core;
  std::function<void(const WebResult&)> onDone;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  bool finished = false;   // the result is known, waiting for delivery
  bool delivered = false;  // done() reads true
  bool cancelled = false;
  WebResult result;
  // curl writes here for as long as the easy handle lives, so the handle must be released before
  // this struct goes.
  char errorText[CURL_ERROR_SIZE] = {};
};
}  // namespace detail

struct WebSystem::Core {
  CURLM* multi = nullptr;
  // These shared pointers keep the raw addresses given to curl valid while a transfer runs, even
  // if no one else holds it.
  std::vector<std::shared_ptr<detail::WebTransfer>> open;

  Core() : multi(curl_multi_init()) {}
  ~Core() {
    // Easy handles must leave the multi handle before it is cleaned up.
    for (auto& t : open) release(*t);
    if (multi) curl_multi_cleanup(multi);
  }
  void release(detail::WebTransfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    // Makes a second release harmless.
    t.easy = nullptr;
  }
  // The caller must hold its own shared pointer to t, since the erase may drop the list's last
  // one.
  void remove(detail::WebTransfer& t) {
    release(t);
    open.erase(std::remove_if(open.begin(), open.end(), [&](const auto& p) { return p.get() == &t; }),
               open.end());
  }
};

namespace {
size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<detail::WebTransfer*>(user);
  const size_t n = size * count;
  // The body of an error answer is never used: it must not count against the cap and turn
  // "HTTP 404" into "body too large".
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  // Claiming the bytes as taken lets the transfer run to its normal end, where describeEnd reports
  // the status.
  if (status >= 300) return n;
  // Tested before appending, so the body never exceeds the cap. With a cap of 65536 and 60000
  // held, a piece of 6000 ends the transfer; one of 5536 still fits.
  if (t.body.size() + n > t.maxBody) {
    t.tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t.body.append(data, n);
  return n;
}

// Needs t.easy alive, as the status is read from it. The order of the branches matters: a body
// stopped by writeBody reaches here as curl's write error, and only the tooLarge flag gives it the
// right message before the general branch.
void describeEnd(detail::WebTransfer& t, CURLcode code) {
  WebResult& r = t.result;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (code == CURLE_OK) {
    if (r.status >= 200 && r.status < 300) {
      r.ok = true;
      r.body = std::move(t.body);
    } else {
      r.error = "HTTP " + std::to_string(r.status);
    }
  } else if (code == CURLE_FILESIZE_EXCEEDED && r.status >= 300) {
    // An announced large body of an error answer: the answer is the error.
    r.error = "HTTP " + std::to_string(r.status);
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "body too large";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = "timeout";
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    r.error = "too many redirects";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    r.error = kSchemeRefused;
  } else if (code == CURLE_COULDNT_CONNECT) {
    // curl's own text carries the milliseconds it took; the short form reads the same
    // every time.
    r.error = curl_easy_strerror(code);
  } else {
    r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  }
  if (!r.ok) r.body.clear();
  t.body.clear();
  t.finished = true;
}
}  // namespace

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  if (this != &o) {
    // The request held so far is cancelled first; otherwise it would run on with no handle to stop
    // it.
    cancel();
    transfer_ = std::move(o.transfer_);
  }
  return *this;
}

WebRequest::~WebRequest() { cancel(); }

bool WebRequest::done() const { return transfer_ && transfer_->delivered; }

const WebResult& WebRequest::result() const {
  static const WebResult none;
  return transfer_ ? transfer_->result : none;
}

void WebRequest::cancel() {
  // After delivery this does nothing, so the result stays readable.
  if (!transfer_ || transfer_->delivered) return;
  transfer_->cancelled = true;
  transfer_->onDone = nullptr;
  // The lock fails once the scene's Core is gone, which has released the handle by then. If poll
  // has already taken the transfer off the list, remove finds nothing and the cancelled flag stops
  // the delivery.
  if (auto core = transfer_->core.lock()) core->remove(*transfer_);
}

WebSystem::WebSystem(World& world) : System(world) {
  initCurlOnce();
  core_ = std::make_shared<Core>();
}

WebSystem::~WebSystem() {
  // Pending transfers are dropped: their handles read "not done" for good and their
  // completions never run.
  *alive_ = false;
  for (auto& t : core_->open) {
    t->cancelled = true;
    t->onDone = nullptr;
  }
}

size_t WebSystem::openTransfers() const { return core_->open.size(); }

WebRequest WebSystem::get(const std::string& address, std::function<void(const WebResult&)> done,
                          const WebLimits& limits) {
  auto t = std::make_shared<detail::WebTransfer>();
  t->core = core_;
  t->onDone = std::move(done);
  t->maxBody = limits.maxBodyBytes;
  // Listed before any check, so a refused address or a failed start is found by poll like a
  // finished transfer.
  core_->open.push_back(t);
  schedulePoll();

  if (!httpOrHttps(address)) {
    t->result.error = kSchemeRefused;
    t->finished = true;
    return WebRequest(t);
  }
  CURL* easy = curl_easy_init();
  if (!easy || !core_->multi) {
    if (easy) curl_easy_cleanup(easy);
    t->result.error = "the web client could not start";
    t->finished = true;
    return WebRequest(t);
  }
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  // Lets poll get from curl's easy handle back to the transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  // Keeps curl from using signals for timeouts, which would disturb other threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Applies the scheme rule to redirect targets too, which httpOrHttps never sees.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(limits.connectTimeout));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(limits.totalTimeout));
  // Refuses a body whose announced length is over the cap before it is read; writeBody counts the
  // bytes for servers that announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "RodaDua/1.0");
  if (curl_multi_add_handle(core_->multi, easy) != CURLM_OK) {
    core_->release(*t);
    t->result.error = "the web client could not start";
    t->finished = true;
  }
  return WebRequest(t);
}

void WebSystem::schedulePoll() {
  // One posted poll serves all transfers, so several gets in one frame post only once.
  if (pollScheduled_) return;
  pollScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  world_.post([this, alive] {
    if (alive.expired()) return;
    poll();
  });
}

void WebSystem::poll() {
  // Cleared first, so a get made by a completion below can schedule the next poll.
  pollScheduled_ = false;
  int running = 0;
  // Does whatever work is ready and returns without waiting for the network.
  curl_multi_perform(core_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(core_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    detail::WebTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t && !t->finished) describeEnd(*t, msg->data.result);
  }
  std::vector<std::shared_ptr<detail::WebTransfer>> finished;
  for (auto& t : core_->open)
    if (t->finished) finished.push_back(t);
  // Done after the message loop, because removing an easy handle invalidates its curl message. The
  // batch is a separate list since completions may start or cancel transfers and so change open.
  for (auto& t : finished) core_->remove(*t);
  std::weak_ptr<bool> alive = alive_;
  for (auto& t : finished) {
    // An earlier completion of this batch may have cancelled this one, or ended the scene.
    if (t->cancelled || alive.expired()) continue;
    // Set before the call, so done() is true inside the completion and dropping the handle there
    // cancels nothing.
    t->delivered = true;
    auto done = std::move(t->onDone);
    t->onDone = nullptr;
    if (!done) continue;
    // A throwing completion is logged, and the rest of the batch is still delivered.
    try {
      done(t->result);
    } catch (const std::exception& e) {
      log::error(std::string("web request completion: ") + e.what());
    }
  }
  // alive is tested first: a completion may have destroyed this system, and then no member may be
  // touched.
  if (!alive.expired() && !core_->open.empty()) schedulePoll();
}

}  // namespace engine
