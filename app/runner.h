#pragma once
// The program: sets up the world, the saved settings and the scenes, then runs in a window
// or headless, optionally driven by a scenario script.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Runs the program; returns the process exit code: 0 when it ran (and every expectation
// of the script held), 1 when an expectation failed, 2 for bad options, files or scripts.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
