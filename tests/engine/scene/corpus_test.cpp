// Inputs the fuzzer found (and the seeds it started from), loaded as the fuzz target loads
// them: each either loads or fails with a message naming its file; none may crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_probe.h"

namespace {

TEST(FuzzCorpus, EveryInputLoadsOrFailsWithAMessage) {
  engine::log::setConsole(false);
  std::filesystem::path dir = RODADUA_SOURCE_DIR "/tests/engine/scene/corpus";
  size_t inputs = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    engine::scene::SceneLoader loader(
        [&text](const std::string& path) -> std::optional<std::string> {
          if (path == "Fuzz.json" || path == "templates/T.json") return text;
          return std::nullopt;
        },
        {"Fuzz"});
    engine::World world;
    std::string error = loader.tryLoad(world, "Fuzz");
    if (error.empty()) {
      for (auto* p : world.findComponents<fuzzprobe::FuzzProbe>())
        for (auto& call : p->calls) world.guard(*p, "Call", call);
      world.tick(1.0 / 60);
    } else {
      EXPECT_TRUE(error.rfind("Fuzz.json: ", 0) == 0 || error.rfind("templates/T.json: ", 0) == 0)
          << entry.path() << ": " << error;
      EXPECT_EQ(world.objectCount(), 0u) << entry.path();
    }
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

}  // namespace
