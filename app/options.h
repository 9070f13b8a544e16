#pragma once
// The program's command-line options.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  // The scene to open. With a script it is opened only when given; the script loads its own.
  std::string scene = "Workshop";
  bool sceneGiven = false;
  // Folder of the saved settings file and the log; empty (not given) uses the user's data
  // folder. Given, it must be a folder or one that can be made.
  std::string dataDir;
  unsigned long long seed = 1;
  bool seedGiven = false;
  double frameTime = 1.0 / 60.0;
  bool frameTimeGiven = false;
  std::string script;
  // Without a script: the last frame. With one: the frame drawn when the script has ended.
  std::string screenshot;
  // The window's size in pixels (its drawable size may be larger on a high-density screen).
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSizeGiven = false;
  // Frames to run; -1 runs until the game quits (window) or a few seconds (headless).
  int frames = -1;
  std::string scenesDir = RODADUA_DEFAULT_SCENES_DIR;
  // Seconds of play by the autoplay player (0: none). Without a display and without a
  // script or frame count, the program plays this way on its own.
  double autoplaySeconds = 0;
  // A developer's key that adds coins in the garage; never on in a normal run.
  bool devMoneyKey = false;
  bool help = false;
};

// Reads the options (argv without the program name). Returns the problem ("" when fine).
std::string parseOptions(const std::vector<std::string>& args, Options& out);

// The usage text printed by --help and after a bad option.
std::string usage();

}  // namespace app
