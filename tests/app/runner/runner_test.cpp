// The runner in-process: a script driving a scene to the end, and what it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cmath>
#include <limits>

#include "app/runner.h"
#include "app/script/script_runner.h"
#include "engine/core/log.h"

namespace {

// Tests on this fixture set `options`, call `app::run` with string streams and compare the exit
// code and the text it wrote. The fixture empties a folder named after the test, and `run()`
// writes a script there, clears both streams and starts the run. `options` and the data folder
// carry over between runs inside one test. Expected codes are 0 for a good run, 1 when script
// lines failed and 2 when the run could not begin. The NaN test goes without the fixture and steps
// a `ScriptRunner` by hand.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    dir = std::filesystem::path(RODADUA_BINARY_DIR) / "runner_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Settings left by an earlier run of the test program would otherwise still be in the data
    // folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.headless = true;
    options.scenesDir = RODADUA_SOURCE_DIR "/tests/scenarios/scenes";
    options.dataDir = (dir / "data").string();
  }
  int run(const std::string& script) {
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before `app::run` opens it.
    std::ofstream((dir / "s.scenario").string()) << script;
    options.script = (dir / "s.scenario").string();
    out.str("");
    err.str("");
    return app::run(options, out, err);
  }
  std::filesystem::path dir;
  app::Options options;
  std::ostringstream out, err;
};

TEST_F(Runner, WaitsCountFramesAtTheFixedFrameTime) {
  options.frameTime = 0.1;
  EXPECT_EQ(run("load Panel\nwait 1\nframes 5\nmove Peti 0 0 0\n"), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("passed (4 commands)"), std::string::npos);
}

TEST_F(Runner, SavedSettingsAreWrittenAtTheEndWithoutAFlush) {
  ASSERT_EQ(run("load Panel\nprefs set Uang int 70\n"), 0) << err.str();
  // Only the script and the streams are new here; the data folder is the same, so the 70 has to
  // come from what the first run left behind.
  EXPECT_EQ(run("load Panel\nprefs expect Uang int 70\n"), 0) << err.str();
}

TEST_F(Runner, FailuresNameTheLineAndWhatWasFound) {
  // A failed line does not stop the script: all three are reported in order. Peti stands at (1,
  // 0.5, 2), about 2.29 from the origin, well outside the tolerance of 0.5.
  EXPECT_EQ(run("load Panel\nexpect active Peti false\nexpect near Peti 0 0 0 0.5\nload Nowhere\n"), 1);
  std::string s = options.script;
  EXPECT_EQ(err.str(), "FAILED " + s + ":2: expect active Peti false: found true\n" +
                           "FAILED " + s + ":3: expect near Peti 0 0 0 0.5: found (1.00, 0.50, 2.00)\n" +
                           "FAILED " + s + ":4: load Nowhere: no scene \"Nowhere\"\n");
}

TEST_F(Runner, AScriptThatIsNotATextFileIsRefusedBeforeAnythingRuns) {
  std::filesystem::create_directories(dir / "folder.scenario");
  // The length is given because a plain literal would end at the NUL: 10 letters and blanks, the
  // NUL and the newline make 12.
  std::ofstream((dir / "nul.scenario").string(), std::ios::binary) << std::string("load Panel\0\n", 12);
  // Two megabytes of `#` are one long comment, so size is the only ground for refusing it.
  std::ofstream((dir / "huge.scenario").string()) << std::string(2 << 20, '#');
  struct Case {
    std::string script;
    std::string why;
  };
  for (const Case& c : std::vector<Case>{
           {(dir / "folder.scenario").string(), "it is a folder, not a file"},
           // Read as a file it would never end.
           {"/dev/zero", "it is not a regular file"},
           {(dir / "nul.scenario").string(), "it is not text (it holds a NUL byte)"},
           {(dir / "huge.scenario").string(), "it is larger than 1 MB (a script is a few hundred lines)"},
           {(dir / "missing.scenario").string(), "there is no such file"},
       }) {
    options.script = c.script;
    out.str("");
    err.str("");
    EXPECT_EQ(app::run(options, out, err), 2) << c.script;
    EXPECT_EQ(err.str(), "Cannot read the script " + c.script + ": " + c.why + "\n");
    EXPECT_EQ(out.str().find("passed"), std::string::npos) << out.str();
  }
}

TEST_F(Runner, AScriptStartingWithAByteOrderMarkRuns) {
  EXPECT_EQ(run("\xEF\xBB\xBFload Panel\nexpect active Peti true\n"), 0) << err.str();
  EXPECT_NE(out.str().find("passed (2 commands)"), std::string::npos) << out.str();
}

TEST_F(Runner, ADataFolderThatCannotBeOneIsAnErrorOfTheOption) {
  std::ofstream((dir / "plain-file").string()) << "x";
  struct Case {
    std::filesystem::path folder;
    std::string why;
  };
  for (const Case& c : std::vector<Case>{
           {dir / "plain-file", "it is not a folder"},
           {dir / "plain-file" / "data", "it cannot be made (Not a directory)"},
       }) {
    options.dataDir = c.folder.string();
    options.scene = "Panel";
    options.frames = 1;
    out.str("");
    err.str("");
    EXPECT_EQ(app::run(options, out, err), 2);
    EXPECT_EQ(err.str(), "The data folder " + c.folder.string() + " cannot be used: " + c.why + "\n");
    EXPECT_EQ(out.str(), "");
  }
  // A folder that is not there yet is made.
  options.dataDir = (dir / "new" / "data").string();
  // Scene and frame count are still those set in the loop, so this is a one-frame run of Panel
  // with two folder levels to create.
  EXPECT_EQ(app::run(options, out, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "new" / "data"));
}

TEST(ScriptNear, ANaNPositionFailsHoweverWideTheTolerance) {
  engine::log::setConsole(false);
  engine::World world;
  // Set directly, since the parser refuses `move` with a NaN.
  world.createObject("Peti").transform().setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  app::script::Script script;
  std::string problem;
  ASSERT_TRUE(app::script::parseScript("expect near Peti 0 0 0 1000000\n", "s.scenario", script, problem));
  app::script::ScriptRunner runner(world, script, "s.scenario", false);
  // False says that no command is left, not that the line failed; the failure is read from
  // `failures()`. Comparisons with NaN are false, so a bare "distance > tolerance" test would let
  // this position pass.
  EXPECT_FALSE(runner.step());
  EXPECT_EQ(runner.failures(),
            std::vector<std::string>{"s.scenario:1: expect near Peti 0 0 0 1000000: found (nan, 0.00, 0.00)"});
}

TEST_F(Runner, ScreenshotHeadlessIsAnErrorOfThatLine) {
  EXPECT_EQ(run("load Panel\nscreenshot a.png\n"), 1);
  EXPECT_EQ(err.str(), "FAILED " + options.script +
                           ":2: screenshot a.png: a screenshot needs a window (run without --headless)\n");
}

TEST_F(Runner, WithoutAScriptTheStartSceneRunsAndIsSummed) {
  options.scene = "Panel";
  options.frames = 12;
  EXPECT_EQ(app::run(options, out, err), 0);
  // 12 frames at the default 1/60 s make the 0.2 s.
  EXPECT_EQ(out.str(), "Ran \"Panel\" headless: 12 frames, 0.2 s, 10 objects, 0 errors logged.\n");
  options.scene = "Broken";
  std::ostringstream out2, err2;
  EXPECT_EQ(app::run(options, out2, err2), 2);
  EXPECT_EQ(err2.str(),
            "Scene \"Broken\" failed to load: Broken.json: objects[0].components.Text.text: expected a "
            "string, found 5\n");
}

TEST_F(Runner, AutoplayPlaysTheWorkshopAndReportsWhatItEarned) {
  options.scenesDir = RODADUA_SOURCE_DIR "/scenes";
  options.autoplaySeconds = 40;
  ASSERT_EQ(app::run(options, out, err), 0) << err.str();
  std::string text = out.str();
  // 40 s at 60 frames a second are 2400 frames; the scene is the default one, as none is set.
  EXPECT_NE(text.find("Ran \"Workshop\" headless: 2400 frames, 40 s,"), std::string::npos) << text;
  EXPECT_NE(text.find("Autoplay: 40 s, uang 0 -> "), std::string::npos) << text;
  EXPECT_NE(text.find("galat tercatat 0"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "rodadua.log"));
}

}  // namespace
