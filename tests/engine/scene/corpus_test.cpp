// Inputs the fuzzer found (and the seeds it started from), loaded as the fuzz target loads
// them: each either loads or fails with a message naming its file; none may crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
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
    engine::World world;
    std::string error = fuzzprobe::loadAsFuzzInput(world, text);
    if (error.empty()) {
      fuzzprobe::exerciseLoaded(world);
    } else {
      EXPECT_TRUE(fuzzprobe::namesItsFile(error)) << entry.path() << ": " << error;
      EXPECT_EQ(world.objectCount(), 0u) << entry.path();
    }
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

}  // namespace
