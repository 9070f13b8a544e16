/*
 * Implements the tween handle as a thin layer over a shared core. The setters change fields that
 * the core and its runner read on later steps. A plain kill only marks the state, and the runner's
 * next sweep takes the core off its list. The two free functions look tweens up by object through
 * the world's TweenSystem and report none when there is no such system.
 */
#include "engine/tween/tween.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

Tween& Tween::setEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  // Accepted only before the timeline has moved: its time is clock minus delay, so a delay of 1
  // set at clock 0.4 would halt a tween midway.
  if (core_ && !core_->done() && core_->reached == 0) {
    core_->delay = seconds > 0 ? seconds : 0;
    // A delayed tween reads its start values when the delay is over.
    if (core_->delay > 0) core_->started = false;
  }
  return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}

void Tween::kill(bool complete) {
  if (!core_ || core_->done()) return;
  if (complete)
    core_->completeNow();
  else
    core_->state = detail::State::Killed;
}

bool Tween::isActive() const { return core_ && !core_->done(); }

bool Tween::isComplete() const { return core_ && core_->state == detail::State::Completed; }

float Tween::duration() const { return core_ ? core_->length() : 0; }

float Tween::elapsed() const { return core_ ? core_->reached : 0; }

int kill(GameObject& target, bool complete) {
  auto* system = target.world().findSystem<TweenSystem>();
  return system ? system->killTarget(target, complete) : 0;
}

bool isTweening(const GameObject& target) {
  auto* system = target.world().findSystem<TweenSystem>();
  return system && system->hasTweens(target);
}

}  // namespace engine::tween
