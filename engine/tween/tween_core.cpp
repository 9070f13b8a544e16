/*
 * Steps one tween and ends it. goTo is the central path: it checks the targets, captures the start
 * values once, writes the values for the time and calls finish at the end. completeNow takes the
 * same path with the full length as its time. A standard exception from a write kills the tween,
 * while one from a completion leaves it completed.
 */
#include "engine/tween/tween_core.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/object.h"

namespace engine::tween::detail {

void logFailure(const char* where, const char* what) {
  log::error(std::string("Tween.") + where + ": " + what);
}

void TweenCore::setTarget(GameObject& object) {
  target = &object;
  life = object.lifeToken();
}

float TweenCore::progress(float t) const {
  float len = length();
  return evaluate(ease, len > 0 ? t / len : 1.0f);
}

bool TweenCore::goTo(float t) {
  if (done()) return false;
  if (!targetsAlive()) {
    state = State::Killed;
    return false;
  }
  float len = length();
  if (t > len) t = len;
  try {
    if (!started) {
      started = true;
      capture();
    }
    state = State::Running;
    reached = t;
    apply(t);
  } catch (const std::exception& e) {
    if (needsReport(e)) logFailure("Update", e.what());
    state = State::Killed;
    return false;
  }
  // The write may run a caller's setter that kills this tween, so the state is read again; a
  // killed tween must not complete.
  if (state == State::Running && t >= len) finish();
  return true;
}

void TweenCore::finish() {
  if (done()) return;
  // Set before the callback runs, so a callback that calls complete() on its own tween finds it
  // done and cannot run itself again.
  state = State::Completed;
  if (!onComplete) return;
  // The callback may start tweens that reuse this slot's handle; run a copy.
  auto callback = onComplete;
  try {
    callback();
  } catch (const std::exception& e) {
    if (needsReport(e)) logFailure("OnComplete", e.what());
  }
}

void TweenCore::completeNow() {
  if (done()) return;
  if (!targetsAlive()) {
    state = State::Killed;
    return;
  }
  goTo(length());
}

}  // namespace engine::tween::detail
