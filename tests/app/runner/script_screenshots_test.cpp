// A script's screenshots: every `screenshot` line gets a frame of its own moment, written
// once, in order; the last one still gets its frame when the script ends right after it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/script/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/app/frontend/xvfb_display.h"

namespace {

struct Shot {
  std::string path;
  long long frame;
  float crateX;
  bool operator==(const Shot&) const = default;
};

void PrintTo(const Shot& s, std::ostream* out) { *out << s.path << " at frame " << s.frame << ", crate x " << s.crateX; }

// Drives the runner as the window does: step, tick, draw, then hand the drawn frame over.
struct ShotLoop {
  engine::World world;
  std::vector<Shot> written;
  std::vector<std::string> refused;  // paths whose write fails

  explicit ShotLoop() {
    engine::log::setConsole(false);
    world.createObject("Peti");
  }

  std::vector<std::string> run(const std::string& text, bool window = true) {
    app::script::Script script;
    std::string problem;
    EXPECT_TRUE(app::script::parseScript(text, "s.scenario", script, problem)) << problem;
    app::script::ScriptRunner runner(world, script, "s.scenario", window);
    bool done = false;
    for (int guard = 0; guard < 1000; ++guard) {
      if (!done) done = !runner.step();
      if (done && !runner.screenshotsPending()) break;
      world.tick(1.0 / 60);
      runner.writeScreenshots([&](const std::string& path) {
        written.push_back({path, world.time().frameCount, world.find("Peti")->transform().position().x});
        return std::find(refused.begin(), refused.end(), path) == refused.end();
      });
    }
    return runner.failures();
  }
};

TEST(ScriptScreenshots, EveryScreenshotGetsTheFrameOfItsOwnMoment) {
  ShotLoop loop;
  EXPECT_EQ(loop.run("move Peti 1 0 0\nscreenshot a.png\nmove Peti 9 0 0\nframes 3\nmove Peti 2 0 0\n"
                     "screenshot b.png\nscreenshot c.png\nframes 2\nmove Peti 3 0 0\nscreenshot d.png\n"),
            std::vector<std::string>{});
  // The move right after a shot is not in it; each line takes a frame of its own (as `key`
  // does); the last line, after which the script ends, still gets its frame.
  EXPECT_EQ(loop.written, (std::vector<Shot>{{"a.png", 1, 1}, {"b.png", 5, 2}, {"c.png", 6, 2}, {"d.png", 9, 3}}));
}

TEST(ScriptScreenshots, AFileThatCannotBeWrittenFailsItsLineAndTheOthersAreStillWritten) {
  ShotLoop loop;
  loop.refused = {"/nowhere/b.png"};
  EXPECT_EQ(loop.run("screenshot a.png\nframes 1\nscreenshot /nowhere/b.png\nframes 1\nscreenshot c.png\n"),
            std::vector<std::string>{
                "s.scenario:3: screenshot /nowhere/b.png: the frame could not be written to \"/nowhere/b.png\""});
  ASSERT_EQ(loop.written.size(), 3u);
  EXPECT_EQ(loop.written[1].path, "/nowhere/b.png");
  EXPECT_EQ(loop.written[2].path, "c.png");
}

TEST(ScriptScreenshots, HeadlessNothingIsQueuedAndTheLineFails) {
  ShotLoop loop;
  EXPECT_EQ(loop.run("screenshot a.png\nframes 1\n", false),
            std::vector<std::string>{"s.scenario:1: screenshot a.png: a screenshot needs a window (run without --headless)"});
  EXPECT_EQ(loop.written, std::vector<Shot>{});
}

// The PNG's size from its header (width and height, big-endian, after the signature and
// the IHDR chunk's length and type).
bool pngSize(const std::filesystem::path& file, uint32_t& width, uint32_t& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[24] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

std::string bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A run of the whole program in a 400x300 window, its data in DIR/data and its last frame
// written to DIR/end.png.
app::Options windowRun(const std::filesystem::path& dir) {
  app::Options o;
  o.dataDir = (dir / "data").string();
  o.screenshot = (dir / "end.png").string();
  o.windowWidth = 400;
  o.windowHeight = 300;
  return o;
}

// Runs the program in a child process (the window's GL driver keeps threads and allocations
// to the end of the process), its output in DIR/out.txt and DIR/err.txt; its exit code, or
// -1 when it did not exit.
int runInAChild(const app::Options& o, const std::filesystem::path& dir) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    engine::log::setConsole(false);
    std::ofstream out(dir / "out.txt"), err(dir / "err.txt");
    int code = app::run(o, out, err);
    out.flush();
    err.flush();
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The whole program in a window of the asked size.
TEST(ScriptScreenshots, TheProgramInAWindowWritesEveryShotAtTheWindowSize) {
  if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
  const std::filesystem::path dir = std::filesystem::path(RODADUA_BINARY_DIR) / "runner_test" / "window_shots";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "s.scenario") << "load Panel\nframes 2\nscreenshot " << (dir / "near.png").string()
                                    << "\nmove Peti 0 4 2\nframes 2\nscreenshot " << (dir / "raised.png").string()
                                    << "\n";
  app::Options o = windowRun(dir);
  o.scenesDir = RODADUA_SOURCE_DIR "/tests/scenarios/scenes";
  o.script = (dir / "s.scenario").string();
  EXPECT_EQ(runInAChild(o, dir), 0) << bytes(dir / "err.txt");
  EXPECT_EQ(bytes(dir / "err.txt"), "");
  EXPECT_NE(bytes(dir / "out.txt").find("passed (6 commands)"), std::string::npos) << bytes(dir / "out.txt");
  for (const char* shot : {"near.png", "raised.png", "end.png"}) {
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(pngSize(dir / shot, w, h)) << shot;
    EXPECT_EQ(w, 400u) << shot;
    EXPECT_EQ(h, 300u) << shot;
  }
  // The crate moved between the two: two different pictures.
  EXPECT_TRUE(bytes(dir / "near.png") != bytes(dir / "raised.png"));
}

// The autoplay player in a window with --screenshot plays its whole time, as fast as frames
// are drawn, and the shot is the frame after it (it used to draw one frame, write it and
// report "Autoplay: 0 s").
TEST(ScriptScreenshots, AnAutoplayRunInAWindowEndsWithItsScreenshot) {
  if (!frontend_test::XvfbDisplay::ensure()) GTEST_SKIP() << frontend_test::XvfbDisplay::failure();
  const std::filesystem::path dir = std::filesystem::path(RODADUA_BINARY_DIR) / "runner_test" / "autoplay_shot";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  app::Options o = windowRun(dir);
  o.autoplaySeconds = 2;
  EXPECT_EQ(runInAChild(o, dir), 0) << bytes(dir / "err.txt");
  EXPECT_NE(bytes(dir / "out.txt").find("Autoplay: 2 s,"), std::string::npos) << bytes(dir / "out.txt");
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(pngSize(dir / "end.png", w, h));
  EXPECT_EQ(w, 400u);
  EXPECT_EQ(h, 300u);
}

}  // namespace
