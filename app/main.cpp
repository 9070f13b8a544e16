// Roda Dua: the workshop in a window, or headless for scripts and checks.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  app::Options options;
  std::string problem = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) {
    std::cerr << "rodadua: " << problem << "\n" << app::usage();
    return 2;
  }
  if (options.help) {
    std::cout << app::usage();
    return 0;
  }
  return app::run(options, std::cout, std::cerr);
}
