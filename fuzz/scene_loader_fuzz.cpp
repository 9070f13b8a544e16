// Feeds arbitrary bytes to the scene loader as a scene file and as a template the scene
// may name ("T"), into a fresh world; then runs a frame. Any outcome but a crash, a hang
// or a sanitizer report is fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_probe.h"
#include "engine/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::log::setConsole(false);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::scene::SceneLoader loader(
      [&text](const std::string& path) -> std::optional<std::string> {
        if (path == "Fuzz.json" || path == "templates/T.json") return text;
        return std::nullopt;
      },
      {"Fuzz"});
  engine::World world;
  std::string error = loader.tryLoad(world, "Fuzz");
  // A failure must be the loader's own message, naming the file; anything else escaped it.
  if (!error.empty() && error.rfind("Fuzz.json: ", 0) != 0 && error.rfind("templates/T.json: ", 0) != 0)
    __builtin_trap();
  if (error.empty()) {
    for (auto* p : world.findComponents<fuzzprobe::FuzzProbe>())
      for (auto& call : p->calls) world.guard(*p, "Call", call);
    world.tick(1.0 / 60);
  }
  return 0;
}
