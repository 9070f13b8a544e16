/*
 * Keeps no running playhead: play() stamps a start time, and time() and isPlaying() work out the
 * position on demand from the clock, the pitch and the clip length. pause() freezes that position
 * and unPause() shifts the start time to match it. One-shots bypass this state and go to the
 * world's AudioSystem as records.
 */
#include "engine/media/audio_source.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_system.h"

namespace engine::media {

double AudioSource::now() const { return world().time().unscaledTime; }

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  startedAt_ = now();
  pausedAfter_ = 0;
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  pausedAfter_ = 0;
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  pausedAfter_ = time();
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  float rate = std::fabs(pitch) > 1e-6f ? std::fabs(pitch) : 1e-6f;
  // Back-dates the start so time() continues from the held spot: held at 0.6 s with pitch 2, the
  // start lies 0.3 s ago, and 0.3 * 2 gives 0.6 again.
  startedAt_ = now() - pausedAfter_ / rate;
}

float AudioSource::time() const {
  if (!playing_) return 0;
  if (paused_) return static_cast<float>(pausedAfter_);
  float played = static_cast<float>((now() - startedAt_) * std::fabs(pitch));
  float len = clip.playSeconds();
  // Looping wraps, so 0.7 s played of a 0.3 s clip reads 0.1; otherwise the time stops at the
  // clip's end.
  return loop ? std::fmod(played, len) : std::fmin(played, len);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  if (loop) return true;
  // A pitch of 0 holds the clip where it is; it still counts as playing.
  return (now() - startedAt_) * std::fabs(pitch) < clip.playSeconds();
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  if (!c.valid()) return;
  PlayedSound s;
  s.clip = c;
  s.position = transform().position();
  // Clamps the source's own volume only; a volumeScale above 1 can still lift the result past 1.
  s.volume = clamp01(volume) * volumeScale;
  s.pitch = pitch;
  s.spatialBlend = spatialBlend;
  s.source = creationOrder();
  s.frame = world().time().frameCount;
  world().system<AudioSystem>().record(std::move(s));
}

void AudioSource::onEnable() {
  if (playOnAwake && clip.valid()) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine::media

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::media::AudioSource, "AudioSource") {
  f.field("clip", c.clip);
  f.field("volume", c.volume);
  f.field("pitch", c.pitch);
  f.field("loop", c.loop);
  f.field("playOnAwake", c.playOnAwake);
  f.field("spatialBlend", c.spatialBlend);
  f.field("mute", c.mute);
  f.operation("play", &engine::media::AudioSource::play);
  f.operation("stop", &engine::media::AudioSource::stop);
}
