#pragma once
// A private X server for window tests: Xvfb on a display number it picks itself, started
// for the test program and stopped with it. Tests skip when Xvfb is not installed.
#include <string>

namespace frontend_test {

class XvfbDisplay {
 public:
  // Starts Xvfb (once per program) and points DISPLAY at it; false when it cannot run.
  static bool ensure();
  // Why ensure() failed.
  static const std::string& failure();
};

}  // namespace frontend_test
