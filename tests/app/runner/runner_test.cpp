// The runner in-process: a script driving a scene to the end, and what it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "engine/core/log.h"

namespace {

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    dir = std::filesystem::path(RODADUA_BINARY_DIR) / "runner_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.headless = true;
    options.scenesDir = RODADUA_SOURCE_DIR "/tests/scenarios/scenes";
    options.dataDir = (dir / "data").string();
  }
  int run(const std::string& script) {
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
  EXPECT_EQ(run("load Panel\nprefs expect Uang int 70\n"), 0) << err.str();
}

TEST_F(Runner, FailuresNameTheLineAndWhatWasFound) {
  EXPECT_EQ(run("load Panel\nexpect active Peti false\nexpect near Peti 0 0 0 0.5\nload Nowhere\n"), 1);
  std::string s = options.script;
  EXPECT_EQ(err.str(), "FAILED " + s + ":2: expect active Peti false: found true\n" +
                           "FAILED " + s + ":3: expect near Peti 0 0 0 0.5: found (1.00, 0.50, 2.00)\n" +
                           "FAILED " + s + ":4: load Nowhere: no scene \"Nowhere\"\n");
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
  EXPECT_NE(text.find("Ran \"Workshop\" headless: 2400 frames, 40 s,"), std::string::npos) << text;
  EXPECT_NE(text.find("Autoplay: 40 s, uang 0 -> "), std::string::npos) << text;
  EXPECT_NE(text.find("galat tercatat 0"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "rodadua.log"));
}

}  // namespace
