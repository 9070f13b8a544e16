/*
 * Tracks an effect by its start time on the world's scaled clock; whether it plays or emits, and
 * how far along it is, are worked out from elapsed() when asked. The public play, stop and pause
 * go through eachSystem(), which runs the private per-effect version on this effect alone or on
 * those found in the hierarchy. emit() only adds to a running total.
 */
#include "engine/media/particle_system.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine::media {

double ParticleSystem::elapsed() const {
  if (!playing_) return 0;
  if (paused_) return pausedAfter_;
  return world().time().time - startedAt_;
}

void ParticleSystem::playSelf() {
  // Playing an effect that is already playing leaves it running (so a per-frame play()
  // does not restart the cycle every frame).
  if (paused_) {
    paused_ = false;
    // Shifts the start by the time spent paused, so elapsed() carries on from pausedAfter_.
    startedAt_ = world().time().time - pausedAfter_;
    return;
  }
  // playing_ stays set after a non-looping effect has run out, so isPlaying() is asked instead and
  // a finished effect starts again.
  if (isPlaying()) return;
  playing_ = true;
  startedAt_ = world().time().time;
}

void ParticleSystem::stopSelf() {
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::pauseSelf() {
  if (!isPlaying()) return;
  pausedAfter_ = elapsed();
  paused_ = true;
}

template <class F>
static void eachSystem(ParticleSystem& self, bool withChildren, F&& f) {
  if (!withChildren) {
    f(self);
    return;
  }
  for (ParticleSystem* p : self.gameObject().getComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::play(bool withChildren) {
  eachSystem(*this, withChildren, [](ParticleSystem& p) { p.playSelf(); });
}

void ParticleSystem::stop(bool withChildren) {
  eachSystem(*this, withChildren, [](ParticleSystem& p) { p.stopSelf(); });
}

void ParticleSystem::pause(bool withChildren) {
  eachSystem(*this, withChildren, [](ParticleSystem& p) { p.pauseSelf(); });
}

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  if (paused_ || loop) return true;
  // With duration 5 and startLifetime 5, emission ends at 5 s but the effect counts as playing
  // until 10 s.
  return elapsed() < static_cast<double>(duration) + startLifetime;
}

bool ParticleSystem::isEmitting() const {
  if (!playing_ || paused_ || !emission.enabled || emission.rateOverTime <= 0) return false;
  return loop || elapsed() < duration;
}

float ParticleSystem::time() const {
  double t = elapsed();
  // 12 s into a looping effect with a 5 s cycle reads 2; a duration of 0 skips the wrap, as fmod
  // by zero gives NaN.
  if (loop && duration > 0) t = std::fmod(t, static_cast<double>(duration));
  return static_cast<float>(t);
}

void ParticleSystem::emit(int count) {
  if (count > 0) bursts_ += count;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) playSelf();
}

}  // namespace engine::media

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::media::ParticleSystem, "ParticleSystem") {
  f.field("duration", c.duration);
  f.field("loop", c.loop);
  f.field("playOnAwake", c.playOnAwake);
  f.field("startColor", c.startColor);
  f.field("startSize", c.startSize);
  f.field("startSpeed", c.startSpeed);
  f.field("startLifetime", c.startLifetime);
  f.field("emission", c.emission);
}
