#include "app/runner.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/frontend.h"
#include "app/script/script_runner.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_folder.h"
#include "engine/scene/scene_loader.h"

namespace app {

namespace {
// Headless without a script or a frame count runs this long, then reports.
constexpr double kDefaultHeadlessSeconds = 5.0;

// Frames a script will take at a fixed frame time, so a window run knows when to write
// the screenshot the script asked for.
int scriptFrames(const script::Script& s, double frameTime) {
  double frames = 0;
  for (const script::Command& c : s.commands) {
    const std::string& verb = c.words[0];
    if (verb == "frames") frames += engine::text::parseInt(c.words[1]).value_or(0);
    else if (verb == "wait") frames += std::ceil(std::strtod(c.words[1].c_str(), nullptr) / frameTime - 1e-6);
    else if (verb == "key") frames += 1;
  }
  return static_cast<int>(std::min(frames, 1e9));
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

std::string summary(engine::World& world, const engine::LogCapture& log) {
  size_t errors = log.texts(engine::LogLevel::Error).size();
  return "Ran \"" + world.sceneName() + "\" headless: " + std::to_string(world.time().frameCount) +
         " frames, " + engine::text::fromFloat(static_cast<float>(world.time().unscaledTime)) + " s, " +
         std::to_string(world.objectCount()) + " objects, " + std::to_string(errors) + " errors logged.";
}
}  // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
  engine::World world;
  world.random().seed(options.seed);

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
    if (!readFile(options.script, text)) {
      err << "Cannot read the script " << options.script << "\n";
      return 2;
    }
    scenario.emplace();
    if (!script::parseScript(text, options.script, *scenario, problem)) {
      err << problem << "\n";
      return 2;
    }
  }

  bool window = !options.headless && displayAvailable();
  if (!options.headless && !window)
    out << "No display found: running headless for " << kDefaultHeadlessSeconds << " seconds.\n";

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
  std::optional<script::ScriptRunner> runner;
  if (scenario) runner.emplace(world, *scenario, options.script, window);
  int code = 0;
  if (window) {
    WindowOptions w;
    w.frameTime = options.frameTimeGiven || scenario ? options.frameTime : 0;
    w.frames = options.frames;
    w.screenshotPath = options.screenshot;
    bool wantsShot = false;
    for (const auto& c : scenario ? scenario->commands : std::vector<script::Command>{})
      if (c.words[0] == "screenshot") {
        w.screenshotPath = c.words[1];
        wantsShot = true;
      }
    if (wantsShot) w.frames = scriptFrames(*scenario, options.frameTime) + 2;
    std::function<bool()> everyFrame;
    bool scriptDone = false;
    if (runner)
      everyFrame = [&] {
        if (!scriptDone) scriptDone = !runner->step();
        // A screenshot is written by the window once its frame count is reached.
        return !scriptDone || wantsShot;
      };
    code = runWindow(world, w, everyFrame);
    if (code < 0) {
      err << "The window could not be opened.\n";
      code = 2;
    }
  } else if (runner) {
    while (!world.quitRequested() && runner->step()) world.tick(options.frameTime);
    if (world.quitRequested()) runner->quitEarly();
  } else {
    if (options.frames >= 0) world.runFrames(options.frames, options.frameTime);
    else
      for (double end = kDefaultHeadlessSeconds - 1e-7; world.time().unscaledTime < end && !world.quitRequested();)
        world.tick(options.frameTime);
    out << summary(world, log) << "\n";
  }

  world.notifyQuit();
  if (runner) {
    for (const std::string& f : runner->failures()) err << "FAILED " << f << "\n";
    if (!runner->failures().empty()) return 1;
    out << "Scenario " << options.script << " passed (" << scenario->commands.size() << " commands).\n";
  }
  return code;
}

}  // namespace app
