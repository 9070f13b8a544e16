/*
 * Presses queue until beginFrame makes them this frame's down keys and adds them to the held ones.
 */
#include "engine/core/input.h"

namespace engine {

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(const std::string& name, float value) { axes_[name] = clamp(value, -1.0f, 1.0f); }

void Input::pressKey(const std::string& key) { queued_.insert(key); }

void Input::releaseKey(const std::string& key) { held_.erase(key); }

void Input::beginFrame() {
  down_ = std::move(queued_);
  // A moved-from set has unspecified contents, so it is emptied explicitly.
  queued_.clear();
  for (auto& k : down_) held_.insert(k);
}

}  // namespace engine
