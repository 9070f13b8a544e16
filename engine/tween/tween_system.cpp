#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/tween/tween_core.h"

namespace engine::tween {

TweenSystem::~TweenSystem() = default;

void TweenSystem::add(std::shared_ptr<detail::TweenCore> core) { tweens_.push_back(std::move(core)); }

void TweenSystem::advance(float dt) {
  if (advancing_) return;
  advancing_ = true;
  const float unscaledDt = world_.time().unscaledDeltaTime;
  // Tweens made during this step (by completions) wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A completion may add tweens and move the vector, but every tween stays owned by it
    // until the sweep below, so the tween itself stays put.
    detail::TweenCore* t = tweens_[i].get();
    if (t->done() || t->owned) continue;
    if (!t->targetsAlive()) {
      t->state = detail::State::Killed;
      continue;
    }
    t->clock += t->unscaled ? unscaledDt : dt;
    if (t->clock < t->delay) continue;
    t->goTo(t->clock - t->delay);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<detail::TweenCore>& t) {
                                 return t->done() || t->owned;
                               }),
                tweens_.end());
  advancing_ = false;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->done() && !t->owned) ++n;
  return n;
}

int TweenSystem::killTarget(const GameObject& target, bool complete) {
  // Completions may add or kill tweens: collect first.
  std::vector<std::shared_ptr<detail::TweenCore>> hits;
  for (auto& t : tweens_)
    if (!t->done() && !t->owned && t->target == &target && t->targetsAlive()) hits.push_back(t);
  for (auto& t : hits) {
    if (complete)
      t->completeNow();
    else
      t->state = detail::State::Killed;
  }
  return static_cast<int>(hits.size());
}

bool TweenSystem::hasTweens(const GameObject& target) const {
  for (auto& t : tweens_)
    if (!t->done() && !t->owned && t->target == &target && t->targetsAlive()) return true;
  return false;
}

}  // namespace engine::tween
