#pragma once
// Runs a parsed scenario script against a world, a few commands between frames: step()
// runs commands until one needs frames to pass, and the caller ticks the world once per
// step that returned true. Failed expectations and commands that could not act are kept
// and the script goes on, so one run reports every problem.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app::script {

class ScriptRunner {
 public:
  // `fileName` names the script in messages; `window` says whether frames are drawn
  // (screenshot works only then).
  ScriptRunner(engine::World& world, Script script, std::string fileName, bool window);

  // Runs commands until one waits for a frame (true: tick the world, then call again) or
  // the script ends (false).
  bool step();
  // "FILE:LINE: COMMAND: what was found", one per problem, in order.
  const std::vector<std::string>& failures() const { return failures_; }
  // True once every command has run.
  bool finished() const { return next_ >= script_.commands.size() && !waiting_; }
  // Records that the game quit before the script ended.
  void quitEarly();
  // True while a `screenshot` command has run and its frame is not written yet: the caller
  // draws one more frame even when the script has ended.
  bool screenshotsPending() const { return !shotsDue_.empty(); }
  // Called with the frame just drawn: writes it for every `screenshot` run since the last
  // call, in order (`write(path)` says whether it could); a file that cannot be written is a
  // failure of its command's line.
  void writeScreenshots(const std::function<bool(const std::string&)>& write);

 private:
  void run(const Command& c);
  void fail(const Command& c, const std::string& found);
  engine::GameObject* object(const Command& c, const std::string& path);
  void prefs(const Command& c);
  void expect(const Command& c);

  engine::World& world_;
  Script script_;
  std::string file_;
  bool window_;
  size_t next_ = 0;
  // The command being waited on: frames left, or the unscaled time to reach.
  bool waiting_ = false;
  long long framesLeft_ = 0;
  double until_ = 0;
  std::vector<std::string> keysToRelease_;
  std::vector<std::string> failures_;
  // Indexes of the `screenshot` commands whose frame is still to be written.
  std::vector<size_t> shotsDue_;
  std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace app::script
