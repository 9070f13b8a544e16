#pragma once
// Input as the game reads it: named axes in -1..1 ("Horizontal", "Vertical", "Look X"),
// key presses of this frame, and the pointer. The front end and scenario scripts fill it.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Input {
 public:
  float axis(std::string_view name) const;
  void setAxis(const std::string& name, float value);
  // True during the frame in which the key went down.
  bool keyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
  // True while the key is held.
  bool key(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  // Marks a key pressed for the next frame (held until released).
  void pressKey(const std::string& key);
  void releaseKey(const std::string& key);
  // Called by the frame loop at the start of a frame: queued presses become this frame's.
  void beginFrame();

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string> queued_, down_, held_;
};

}  // namespace engine
