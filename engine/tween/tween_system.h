#pragma once
// The tween runner: every standalone tween and sequence of the scene, stepped once per
// frame in step 6 in creation order.
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine::tween {

namespace detail {
class TweenCore;
}

class TweenSystem : public System {
 public:
  explicit TweenSystem(World& world) : System(world) {}
  ~TweenSystem() override;

  // Step 6: advances every tween that existed when the step began.
  void advance(float dt) override;
  // Starts running a tween.
  void add(std::shared_ptr<detail::TweenCore> core);
  // Tweens (and sequences) waiting or running on their own.
  size_t activeCount() const;
  // Kills the standalone tweens on this object; returns how many.
  int killTarget(const GameObject& target, bool complete);
  bool hasTweens(const GameObject& target) const;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;  // creation order
  bool advancing_ = false;
};

}  // namespace engine::tween
