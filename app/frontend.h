#pragma once
// The window front end: draws the world, turns mouse, touch, keys and gamepad into input,
// and plays the sounds. The runner calls it when a display exists.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace app {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // With a path: render `frames` frames, write the last one as a PNG and return.
  std::string screenshotPath;
  int frames = -1;
  // Called after each frame is drawn and before it is shown; `write(path)` writes that
  // frame as a PNG and says whether it could. Scripts take their screenshots here.
  std::function<void(const std::function<bool(const std::string&)>& write)> afterDraw;
  // Frames follow one another as fast as the machine draws them, and a lost focus does not
  // pause the game: a run that records frames must not depend on the desktop.
  bool unpaced = false;
  // Fixed frame time for the simulation; 0 uses the measured frame time.
  double frameTime = 0;
};

// True when a window can be opened (a display is reachable).
bool displayAvailable();

// Runs the world in a window until it asks to quit or the window closes. `everyFrame`, when
// given, runs before each world tick (the scenario runner drives scripts through it and
// returns false to stop). Returns the process exit code; -1 when no window could be opened.
int runWindow(engine::World& world, const WindowOptions& options,
              std::function<bool()> everyFrame = {});

}  // namespace app
