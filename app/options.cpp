#include "app/options.h"

#include "app/script/script.h"
#include "engine/core/text.h"

namespace app {

std::string usage() {
  return "usage: rodadua [--headless] [--scene NAME] [--scenes-dir DIR] [--data-dir DIR]\n"
         "               [--seed N] [--frame-time S] [--frames N] [--script FILE]\n"
         "               [--screenshot FILE] [--window-size WxH] [--autoplay SECONDS]\n"
         "               [--dev-money-key]\n"
         "  --window-size WxH  the window's size in pixels, e.g. 2400x1080 or 1024x768\n"
         "                     (320x180 to 7680x4320; default 1280x720)\n";
}

namespace {
// Below a microsecond a frame does nothing but burn the machine (a wait of a second takes a
// million frames); above a second the game is no longer played in frames.
// Floats, as the option is read: "0.000001" must pass.
constexpr float kShortestFrame = 1e-6f;
constexpr float kLongestFrame = 1.0f;

// The window's own smallest size (below it the interface cannot be read) up to an 8K screen.
constexpr int kNarrowestWindow = 320, kLowestWindow = 180;
constexpr int kWidestWindow = 7680, kHighestWindow = 4320;

// "WxH" in whole pixels: digits, one 'x', digits; "" when read, else the problem.
std::string parseWindowSize(const std::string& v, int& width, int& height) {
  const std::string problem = "--window-size expects WIDTHxHEIGHT in pixels from " +
                              std::to_string(kNarrowestWindow) + "x" + std::to_string(kLowestWindow) + " to " +
                              std::to_string(kWidestWindow) + "x" + std::to_string(kHighestWindow) +
                              ", found \"" + v + "\"";
  const size_t x = v.find('x');
  if (x == std::string::npos) return problem;
  const std::string w = v.substr(0, x), h = v.substr(x + 1);
  // Five digits at most, so the number is read without overflow before the range check.
  for (const std::string* part : {&w, &h})
    if (part->empty() || part->size() > 5 || part->find_first_not_of("0123456789") != std::string::npos)
      return problem;
  const int wide = std::stoi(w), high = std::stoi(h);
  if (wide < kNarrowestWindow || wide > kWidestWindow || high < kLowestWindow || high > kHighestWindow)
    return problem;
  width = wide;
  height = high;
  return "";
}
}  // namespace

std::string parseOptions(const std::vector<std::string>& args, Options& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) -> std::string {
      if (i + 1 >= args.size()) return a + " needs a value";
      v = args[++i];
      return "";
    };
    std::string v, problem;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--dev-money-key") {
      out.devMoneyKey = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--scene") {
      problem = value(out.scene);
      out.sceneGiven = true;
    } else if (a == "--scenes-dir") {
      problem = value(out.scenesDir);
    } else if (a == "--data-dir") {
      problem = value(out.dataDir);
      // An empty folder would quietly fall back to the player's real one.
      if (problem.empty() && out.dataDir.empty()) return "--data-dir expects a folder, found \"\"";
    } else if (a == "--script") {
      problem = value(out.script);
      // Empty would run the program without the script, reporting nothing failed.
      if (problem.empty() && out.script.empty()) return "--script expects a file, found \"\"";
    } else if (a == "--screenshot") {
      problem = value(out.screenshot);
    } else if (a == "--window-size") {
      problem = value(v);
      if (problem.empty()) {
        problem = parseWindowSize(v, out.windowWidth, out.windowHeight);
        out.windowSizeGiven = problem.empty();
      }
    } else if (a == "--seed") {
      problem = value(v);
      if (problem.empty()) {
        // Seeds are whole numbers; parse by hand so "12abc" and "-1" are refused.
        if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
          return "--seed expects a whole number, found \"" + v + "\"";
        out.seed = std::stoull(v);
        out.seedGiven = true;
      }
    } else if (a == "--frame-time") {
      problem = value(v);
      if (problem.empty()) {
        auto t = engine::text::parseFloat(v);
        if (!t || !(*t >= kShortestFrame && *t <= kLongestFrame))
          return "--frame-time expects seconds from 0.000001 to 1, found \"" + v + "\"";
        out.frameTime = *t;
        out.frameTimeGiven = true;
      }
    } else if (a == "--autoplay") {
      problem = value(v);
      if (problem.empty()) {
        auto t = engine::text::parseFloat(v);
        if (!t || !(*t > 0 && *t <= script::kLongestWaitSeconds))
          return "--autoplay expects seconds above 0 and at most 86400 (a simulated day), found \"" + v + "\"";
        out.autoplaySeconds = *t;
      }
    } else if (a == "--frames") {
      problem = value(v);
      if (problem.empty()) {
        auto n = engine::text::parseInt(v);
        if (!n || *n < 0 || *n > script::kMostFrames)
          return "--frames expects a count from 0 to " + std::to_string(script::kMostFrames) +
                 " (a simulated day), found \"" + v + "\"";
        out.frames = *n;
      }
    } else {
      return "unknown option \"" + a + "\"";
    }
    if (!problem.empty()) return problem;
  }
  if (out.headless && !out.screenshot.empty()) return "--screenshot needs a window (drop --headless)";
  if (out.headless && out.windowSizeGiven) return "--window-size needs a window (drop --headless)";
  if (out.autoplaySeconds > 0 && !out.script.empty()) return "--autoplay and --script cannot be combined";
  return "";
}

}  // namespace app
