#pragma once
// A particle effect as state: whether it plays and emits, and the look of new particles.
// The front end draws the particles; the game only starts, stops and tunes the effect.
// Time runs on scaled time.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::media {

// The emission settings of an effect.
struct ParticleEmission {
  // Off: nothing new appears, particles already out live on.
  bool enabled = true;
  // New particles per second while playing.
  float rateOverTime = 10;
  // Designer fields in scene files.
  template <class Fields>
  void fields(Fields& f) {
    f.field("enabled", enabled);
    f.field("rateOverTime", rateOverTime);
  }
};

class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  // Seconds one cycle lasts; a non-looping effect stops emitting after it.
  float duration = 5;
  bool loop = true;
  // Starts when the component is enabled (and on the object's first activation).
  bool playOnAwake = true;
  // The look of each new particle.
  Color startColor = Color::white();
  float startSize = 1;
  float startSpeed = 5;
  float startLifetime = 5;
  ParticleEmission emission;

  // Starts (or restarts) the effect; with children, also the effects below this object.
  void play(bool withChildren = true);
  // Stops emitting; particles already out fade on their own lifetime.
  void stop(bool withChildren = true);
  // Holds the effect where it is.
  void pause(bool withChildren = true);
  // True from play() until stopped, or for a non-looping effect until its last particle
  // has lived out (duration + startLifetime).
  bool isPlaying() const;
  // True while new particles appear (playing, within the cycle, emission enabled, rate > 0).
  bool isEmitting() const;
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !isPlaying() && !paused_; }
  // Seconds since play() (within the cycle for a looping effect).
  float time() const;
  // Asks for `count` extra particles at once; the front end shows and counts them.
  void emit(int count);
  // Particles asked for with emit() so far.
  long long burstCount() const { return bursts_; }

  void onEnable() override;

 private:
  double elapsed() const;
  void playSelf();
  void stopSelf();
  void pauseSelf();
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAfter_ = 0;
  long long bursts_ = 0;
};

}  // namespace engine::media
