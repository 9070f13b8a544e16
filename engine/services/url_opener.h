#pragma once
// Opening an address in the system's browser. Only http and https addresses are opened;
// anything else is refused with one log line. The program installs the opener of its front
// end (the window's); without one (headless) the address is logged and not opened.
#include <functional>
#include <string>

namespace engine {

class UrlOpener {
 public:
  // Opens an address the checks let through; false when the platform refused.
  using Open = std::function<bool(const std::string& address)>;

  // The opener to use from now on; empty returns to logging only (headless).
  static void install(Open open);
  // Opens `address` when it is http or https: through the installed opener, else logs it.
  // Returns whether it was handed to an opener.
  static bool open(const std::string& address);
  // True for an http or https address without control characters or blanks.
  static bool allowed(const std::string& address);
  // Runs xdg-open directly (no shell) with the address as its one argument; false when it
  // could not be started.
  static bool execXdgOpen(const std::string& address);
};

}  // namespace engine
