#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/autoplay/autoplay.h"
#include "app/frontend.h"
#include "app/script/script_runner.h"
#include "app/window/window_services.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_folder.h"
#include "engine/scene/scene_loader.h"
#include "game/garage/shop_manager.h"

namespace app {

namespace {
// Without a display, the autoplay player plays the workshop this long (simulated seconds,
// as fast as the machine allows) and reports what it earned.
constexpr double kNoDisplayAutoplaySeconds = 120.0;
// Headless without a script, a frame count or autoplay runs this long, then reports.
constexpr double kDefaultHeadlessSeconds = 5.0;

// A script is a text file of a few hundred lines; anything past this is not one.
constexpr std::uintmax_t kLargestScriptBytes = 1 << 20;

// Reads a script file; "" when it was read, else why not. A folder, a device or a pipe is
// refused before it is opened: reading /dev/zero would never end.
std::string readScript(const std::string& path, std::string& text) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return "there is no such file";
  if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return "its size cannot be read (" + ec.message() + ")";
  if (size > kLargestScriptBytes) return "it is larger than 1 MB (a script is a few hundred lines)";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "it cannot be opened";
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return "it cannot be read";
  text = s.str();
  if (text.find('\0') != std::string::npos) return "it is not text (it holds a NUL byte)";
  return "";
}

// The data folder must be a folder we can make; a read-only one is fine (the saved settings
// are read and only saving is refused). "" when usable, else why not.
std::string checkDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status)) {
    return std::filesystem::is_directory(status) ? "" : "it is not a folder";
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) return "it cannot be made (" + ec.message() + ")";
  return "";
}

std::string summary(engine::World& world, const engine::LogCapture& log) {
  size_t errors = log.texts(engine::LogLevel::Error).size();
  return "Ran \"" + world.sceneName() + "\" headless: " + std::to_string(world.time().frameCount) +
         " frames, " + engine::text::fromFloat(static_cast<float>(world.time().unscaledTime)) + " s, " +
         std::to_string(world.objectCount()) + " objects, " + std::to_string(errors) + " errors logged.";
}
}  // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
  if (!options.dataDir.empty())
    if (std::string why = checkDataFolder(options.dataDir); !why.empty()) {
      err << "The data folder " << options.dataDir << " cannot be used: " << why << "\n";
      return 2;
    }

  engine::World world;
  world.random().seed(options.seed);
  game::ShopManager::debugMoneyKey = options.devMoneyKey;

  // The log file first, so what opening the saved settings says (a damaged file kept
  // aside, a disk that cannot be written) is in it too.
  {
    std::filesystem::path folder = options.dataDir.empty() ? engine::prefsFolder()
                                                            : std::filesystem::path(options.dataDir);
    // The saved settings make the folder too; a first run must not lose its first lines.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // A line written every frame would fill the kept files within minutes of play.
    engine::LogFileSettings fileSettings;
    fileSettings.linesOfOneShapePerSecond = 10;
    engine::log::setFile((folder / "rodadua.log").string(), fileSettings);
  }
  struct CloseLog {
    ~CloseLog() {
      engine::log::setFile("");
      engine::log::setConsoleLevel(engine::LogLevel::Info);
    }
  } closeLog;

  engine::PrefsStore store;
  if (options.dataDir.empty()) store.open(engine::prefsFile());
  else store.openFolder(options.dataDir);
  engine::Prefs::install(&store);
  engine::Prefs::attachTo(world);
  struct Uninstall {
    ~Uninstall() { engine::Prefs::install(nullptr); }
  } uninstall;

  engine::scene::SceneLoader loader(options.scenesDir);
  loader.registerScenes(world);

  std::optional<script::Script> scenario;
  if (!options.script.empty()) {
    std::string text, problem;
    if (std::string why = readScript(options.script, text); !why.empty()) {
      err << "Cannot read the script " << options.script << ": " << why << "\n";
      return 2;
    }
    scenario.emplace();
    if (!script::parseScript(text, options.script, *scenario, problem)) {
      err << problem << "\n";
      return 2;
    }
  }

  bool window = !options.headless && displayAvailable();
  double autoplaySeconds = options.autoplaySeconds;
  if (!options.headless && !window) {
    if (autoplaySeconds <= 0 && !scenario && options.frames < 0) autoplaySeconds = kNoDisplayAutoplaySeconds;
    out << "No display found: running headless";
    if (autoplaySeconds > 0 && !scenario)
      out << "; the autoplay player plays " << engine::text::fromFloat(static_cast<float>(autoplaySeconds))
          << " seconds of the workshop";
    out << ".\n";
  }

  if (!scenario || options.sceneGiven) {
    if (!world.hasScene(options.scene)) {
      err << "No scene \"" << options.scene << "\" in " << options.scenesDir << "\n";
      return 2;
    }
    engine::LogCapture loading;
    world.loadScene(options.scene);
    for (const std::string& line : loading.texts(engine::LogLevel::Error))
      if (line.rfind("Scene \"" + options.scene + "\" failed to load", 0) == 0) {
        err << line << "\n";
        return 2;
      }
  }

  engine::LogCapture log;
  std::optional<Autoplay> autoplay;
  if (autoplaySeconds > 0 && !scenario) {
    autoplay.emplace(world);
    // Thousands of game lines would bury the report; they go to the log file only.
    if (!window) engine::log::setConsoleLevel(engine::LogLevel::Warning);
  }
  std::optional<script::ScriptRunner> runner;
  if (scenario) runner.emplace(world, *scenario, options.script, window);
  int code = 0;
  if (window) {
    WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    // With a script or the autoplay player, --screenshot is the frame drawn once the run has
    // ended, and the run goes at the fixed frame time as fast as frames are drawn: what is
    // recorded must not depend on the machine's pace. Alone, it is the first frame.
    bool runDone = false;
    bool endShotDue = (runner || autoplay) && !options.screenshot.empty();
    if (!runner && !autoplay) w.screenshotPath = options.screenshot;
    w.frameTime = options.frameTimeGiven || scenario || endShotDue ? options.frameTime : 0;
    w.frames = options.frames;
    w.unpaced = endShotDue;
    auto writeEndShot = [&](const std::function<bool(const std::string&)>& write) {
      if (!runDone || !endShotDue) return;
      endShotDue = false;
      if (!write(options.screenshot)) {
        err << "The screenshot " << options.screenshot << " could not be written.\n";
        code = 1;
      }
    };
    std::function<bool()> everyFrame;
    if (autoplay) {
      everyFrame = [&] {
        if (!runDone && world.time().unscaledTime < autoplaySeconds - 1e-7) {
          autoplay->step();
          return true;
        }
        runDone = true;
        return endShotDue;  // one more frame, drawn and written
      };
      w.afterDraw = writeEndShot;
    }
    if (runner) {
      for (const script::Command& c : scenario->commands)
        if (c.words[0] == "screenshot") w.unpaced = true;
      everyFrame = [&] {
        if (!runDone) runDone = !runner->step();
        // Each screenshot is of a frame drawn after its command: one more frame when the
        // script ended right after asking.
        return !runDone || runner->screenshotsPending() || endShotDue;
      };
      w.afterDraw = [&](const std::function<bool(const std::string&)>& write) {
        runner->writeScreenshots(write);
        writeEndShot(write);
      };
    }
    // Scenarios and the autoplay player keep the instant headless advertisements, so a run
    // in a window ends as it would headless.
    std::optional<window::WindowServices> services;
    if (!scenario && !autoplay) services.emplace();
    const int windowCode = runWindow(world, w, everyFrame);
    if (windowCode < 0) {
      err << "The window could not be opened.\n";
      code = 2;
    } else if (windowCode > 0) {
      code = windowCode;
    }
    // A window closed (or the game quit) before the script's end is not a pass.
    if (runner && windowCode >= 0 && !runDone) runner->quitEarly();
  } else if (runner) {
    while (!world.quitRequested() && runner->step()) world.tick(options.frameTime);
    if (world.quitRequested()) runner->quitEarly();
  } else if (autoplay) {
    while (world.time().unscaledTime < autoplaySeconds - 1e-7 && !world.quitRequested()) {
      autoplay->step();
      world.tick(options.frameTime);
    }
    out << summary(world, log) << "\n";
  } else {
    if (options.frames >= 0) world.runFrames(options.frames, options.frameTime);
    else
      for (double end = kDefaultHeadlessSeconds - 1e-7; world.time().unscaledTime < end && !world.quitRequested();)
        world.tick(options.frameTime);
    out << summary(world, log) << "\n";
  }

  world.notifyQuit();
  if (autoplay) {
    for (const std::string& line : autoplay->summary()) out << line << "\n";
    if (!window) out << "Every log line is in " << ((options.dataDir.empty() ? engine::prefsFolder() : std::filesystem::path(options.dataDir)) / "rodadua.log").string() << "\n";
  }
  if (runner) {
    for (const std::string& f : runner->failures()) err << "FAILED " << f << "\n";
    if (!runner->failures().empty()) return 1;
    if (code != 0) return code;
    out << "Scenario " << options.script << " passed (" << scenario->commands.size() << " commands).\n";
  }
  return code;
}

}  // namespace app
