#include "engine/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {
UrlOpener::Open& installed() {
  static UrlOpener::Open open;
  return open;
}

bool hasPrefixIgnoringCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

void UrlOpener::install(Open open) { installed() = std::move(open); }

bool UrlOpener::allowed(const std::string& address) {
  size_t rest = 0;
  if (hasPrefixIgnoringCase(address, "https://")) rest = 8;
  else if (hasPrefixIgnoringCase(address, "http://")) rest = 7;
  else return false;
  if (address.size() <= rest) return false;
  // A blank or control character could split the address or smuggle a second one to the
  // opener; a browser never needs one unescaped.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool UrlOpener::open(const std::string& address) {
  if (!allowed(address)) {
    log::warning("Refused to open \"" + address + "\": only http and https addresses are opened.");
    return false;
  }
  if (!installed()) {
    log::info("Open URL (no browser here): " + address);
    return false;
  }
  if (!installed()(address)) {
    log::warning("The browser could not open " + address);
    return false;
  }
  log::info("Open URL: " + address);
  return true;
}

bool UrlOpener::execXdgOpen(const std::string& address) {
  if (!allowed(address)) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
  // Children started earlier are reaped without waiting: xdg-open may stay until the
  // browser closes, and the frame must not wait for it.
  static std::vector<pid_t> started;
  std::erase_if(started, [](pid_t p) {
    int status = 0;
    return waitpid(p, &status, WNOHANG) != 0;
  });
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  started.push_back(pid);
  return true;
}

}  // namespace engine
