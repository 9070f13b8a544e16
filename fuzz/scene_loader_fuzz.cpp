// Feeds arbitrary bytes to the scene loader as a scene file and as a template the scene
// may name ("T"), into a fresh world; then runs a frame. Any outcome but a crash, a hang
// or a sanitizer report is fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::log::setConsole(false);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::World world;
  std::string error = fuzzprobe::loadAsFuzzInput(world, text);
  if (!error.empty() && !fuzzprobe::namesItsFile(error)) __builtin_trap();
  if (error.empty()) fuzzprobe::exerciseLoaded(world);
  return 0;
}
