// The log file: every line kept across a bounded set of rotating files, information lines
// buffered, warnings and errors on disk at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory named after itself, emptied before the test starts, so sizes and
// rotated files left by an earlier run can't count. The log target is global rather than held by
// the fixture, which is why SetUp only prepares the path, each test opens it with its own
// settings, and TearDown resets it even after a failed assertion.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    dir = fs::path(RODADUA_BINARY_DIR) / "log_file_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "rodadua.log").string();
  }
  void TearDown() override { engine::log::setFile(""); }

  // The texts of a file's lines, without the time stamp: "[info] Line 7".
  std::vector<std::string> linesOf(const std::string& file) const {
    std::vector<std::string> out;
    std::ifstream in(file);
    // Cuts each line at its first '['. A line without one makes find return npos and substr throw,
    // which fails the test. A file that doesn't exist gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find('[')));
    return out;
  }
  // A missing file counts as 0 bytes, so a size of 0 doesn't tell "not created" from "nothing
  // written yet".
  std::uintmax_t sizeOf(const std::string& file) const { return fs::exists(file) ? fs::file_size(file) : 0; }

  fs::path dir;
  std::string path;
};

// A time stamp and "[info] " take 31 bytes, so each of these lines is 40 bytes with its newline.
std::string line(int n) {
  std::string s = "Line " + std::to_string(n);
  return s + std::string(8 - s.size(), '.');
}

TEST_F(LogFile, RotatesAtItsSizeKeepingEveryLineInTheFilesItKeeps) {
  engine::LogFileSettings settings;
  settings.maxBytes = 400;  // ten lines
  settings.keptFiles = 2;
  engine::log::setFile(path, settings);
  for (int i = 1; i <= 45; ++i) engine::log::info(line(i));
  engine::log::setFile("");

  // Ten lines a file: 1-10 and 11-20 went with the files rotated away, 21-45 are all there.
  std::vector<std::string> kept;
  // Oldest file first, so the lines join up in the order they were written: 21-30 from ".2", 31-40
  // from ".1" and 41-45 from the current file.
  for (const std::string& f : {path + ".2", path + ".1", path}) {
    EXPECT_LE(sizeOf(f), 400u) << f;
    for (const std::string& l : linesOf(f)) kept.push_back(l);
  }
  std::vector<std::string> want;
  for (int i = 21; i <= 45; ++i) want.push_back("[info] " + line(i));
  EXPECT_EQ(kept, want);
  EXPECT_FALSE(fs::exists(path + ".3"));
}

TEST_F(LogFile, AReopenedFileCountsWhatItAlreadyHolds) {
  engine::LogFileSettings settings;
  settings.maxBytes = 400;
  // Eight separate openings append to the same file and leave 8 * 40 = 320 bytes in it.
  for (int i = 1; i <= 8; ++i) {
    engine::log::setFile(path, settings);
    engine::log::info(line(i));
    engine::log::setFile("");
  }
  EXPECT_EQ(linesOf(path).size(), 8u);
  engine::log::setFile(path, settings);
  for (int i = 9; i <= 12; ++i) engine::log::info(line(i));
  engine::log::setFile("");
  EXPECT_EQ(linesOf(path + ".1").size(), 10u);
  EXPECT_EQ(linesOf(path), (std::vector<std::string>{"[info] " + line(11), "[info] " + line(12)}));
}

TEST_F(LogFile, InformationWaitsInMemoryAndAWarningTakesEverythingToDisk) {
  engine::LogFileSettings settings;
  settings.flushSeconds = 3600;  // no timed flush within the test
  engine::log::setFile(path, settings);
  for (int i = 1; i <= 3; ++i) engine::log::info(line(i));
  EXPECT_EQ(sizeOf(path), 0u);
  engine::log::warning("Something is off");
  // The waiting lines go out ahead of the warning, so the file keeps the order of the calls.
  EXPECT_EQ(linesOf(path), (std::vector<std::string>{"[info] " + line(1), "[info] " + line(2),
                                                     "[info] " + line(3), "[warning] Something is off"}));
  engine::log::info(line(4));
  EXPECT_EQ(linesOf(path).size(), 4u);
  engine::log::error("Broken");
  EXPECT_EQ(linesOf(path).size(), 6u);
}

TEST_F(LogFile, PauseQuitAndClosingWriteOutWhatWaits) {
  engine::LogFileSettings settings;
  settings.flushSeconds = 3600;
  engine::log::setFile(path, settings);
  engine::World world;
  engine::log::info(line(1));
  // The world's pause and quit notices each write out the waiting line. No warning is logged and
  // the interval is an hour, so nothing else could have done it.
  world.notifyPause(true);
  EXPECT_EQ(linesOf(path).size(), 1u);
  engine::log::info(line(2));
  world.notifyQuit();
  EXPECT_EQ(linesOf(path).size(), 2u);
  engine::log::info(line(3));
  engine::log::setFile("");
  EXPECT_EQ(linesOf(path).size(), 3u);
}

TEST_F(LogFile, ALineAfterTheFlushIntervalFlushes) {
  engine::LogFileSettings settings;
  // With an interval of zero even the first information line is due at once.
  settings.flushSeconds = 0;
  engine::log::setFile(path, settings);
  engine::log::info(line(1));
  EXPECT_EQ(linesOf(path).size(), 1u);
}

// A line written every frame: the file keeps a few of each shape a second and says how many
// it left out; captures, warnings and other shapes lose nothing.
TEST_F(LogFile, ALineRepeatedEveryFrameIsCountedNotWrittenBeyondItsShapesBudget) {
  double now = 100.0;
  engine::LogFileSettings settings;
  settings.flushSeconds = 3600;
  settings.linesOfOneShapePerSecond = 2;
  // The clock reads the test's own variable by reference, so time moves only where the test
  // changes it.
  settings.clock = [&] { return now; };
  engine::log::setFile(path, settings);
  engine::LogCapture capture;
  for (int frame = 0; frame < 6; ++frame) {
    engine::log::info("Moving to (" + std::to_string(frame) + ".5, -" + std::to_string(frame) + ")");
    if (frame == 3) engine::log::warning("Hands full 3");
    if (frame == 4) engine::log::warning("Hands full 4");
    // Six steps of 0.1 end near 100.6, so all six frames share one second: frames 0 and 1 use up
    // the budget of two, and frames 2 to 5 are the four left out.
    now += 0.1;
  }
  engine::log::info("Paid 10");
  now = 101.0;  // the next second
  engine::log::info("Moving to (9.5, -9)");
  engine::log::flush();

  // Six moves, two warnings, the payment and the last move. The capture gets the lines the file
  // leaves out, but not the file's own summary line.
  EXPECT_EQ(capture.lines().size(), 10u);
  // Sign and decimals belong to the number, so "(0.5, -0)" and "(5.5, -5)" share the shape "(#,
  // #)". The summary comes just before the first such line of the new second.
  EXPECT_EQ(linesOf(path), (std::vector<std::string>{
                               "[info] Moving to (0.5, -0)",
                               "[info] Moving to (1.5, -1)",
                               "[warning] Hands full 3",
                               "[warning] Hands full 4",
                               "[info] Paid 10",
                               "[info] (4 more lines like \"Moving to (#, #)\" were left out of this file in one second)",
                               "[info] Moving to (9.5, -9)",
                           }));
}

TEST_F(LogFile, ClosingTheFileSaysWhatTheLastSecondLeftOut) {
  engine::LogFileSettings settings;
  settings.linesOfOneShapePerSecond = 1;
  // Time stands still, so no new second can bring the summary out; only closing the file can.
  settings.clock = [] { return 5.0; };
  engine::log::setFile(path, settings);
  for (int i = 0; i < 3; ++i) engine::log::info("Tick " + std::to_string(i));
  engine::log::setFile("");
  EXPECT_EQ(linesOf(path), (std::vector<std::string>{
                               "[info] Tick 0",
                               "[info] (2 more lines like \"Tick #\" were left out of this file in one second)",
                           }));
}

}  // namespace
