#include "app/options.h"

#include <cmath>

#include "engine/core/text.h"

namespace app {

std::string usage() {
  return "usage: rodadua [--headless] [--scene NAME] [--scenes-dir DIR] [--data-dir DIR]\n"
         "               [--seed N] [--frame-time S] [--frames N] [--script FILE]\n"
         "               [--screenshot FILE] [--autoplay SECONDS]\n";
}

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
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--scene") {
      problem = value(out.scene);
      out.sceneGiven = true;
    } else if (a == "--scenes-dir") {
      problem = value(out.scenesDir);
    } else if (a == "--data-dir") {
      problem = value(out.dataDir);
    } else if (a == "--script") {
      problem = value(out.script);
    } else if (a == "--screenshot") {
      problem = value(out.screenshot);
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
        if (!t || !(*t > 0) || !std::isfinite(*t))
          return "--frame-time expects seconds above 0, found \"" + v + "\"";
        out.frameTime = *t;
        out.frameTimeGiven = true;
      }
    } else if (a == "--autoplay") {
      problem = value(v);
      if (problem.empty()) {
        auto t = engine::text::parseFloat(v);
        if (!t || !(*t > 0) || !std::isfinite(*t))
          return "--autoplay expects seconds above 0, found \"" + v + "\"";
        out.autoplaySeconds = *t;
      }
    } else if (a == "--frames") {
      problem = value(v);
      if (problem.empty()) {
        auto n = engine::text::parseInt(v);
        if (!n || *n < 0) return "--frames expects a count of 0 or more, found \"" + v + "\"";
        out.frames = *n;
      }
    } else {
      return "unknown option \"" + a + "\"";
    }
    if (!problem.empty()) return problem;
  }
  if (out.headless && !out.screenshot.empty()) return "--screenshot needs a window (drop --headless)";
  if (out.autoplaySeconds > 0 && !out.script.empty()) return "--autoplay and --script cannot be combined";
  return "";
}

}  // namespace app
