/*
 * Turns the world's sound components into mixer calls on each update. Sources are keyed by
 * creation order, and their play counts are compared with the previous update to spot restarts.
 * Voices that were not refreshed are then faded, and recorded one-shots start last. Both kinds of
 * sound have their clamped volume scaled by distance.
 */
#include "app/audio/audio_sync.h"

#include <algorithm>

#include "app/audio/clip_synth.h"
#include "app/audio/mixer.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"

namespace app::audio {

float AudioSync::distanceGain(float distance, float spatialBlend) {
  // Full volume within 5 units, then falling off gently: a shop floor stays audible.
  float d = std::max(0.0f, distance - 5);
  // At distance 15, d is 10 and positional is 0.5; a spatialBlend of 0.5 then gives 0.5 + 0.25 =
  // 0.75.
  float positional = 1 / (1 + d * 0.1f);
  float blend = engine::clamp01(spatialBlend);
  return (1 - blend) + blend * positional;
}

void AudioSync::update(engine::World& world, Mixer& mixer, ClipBank& clips, engine::Vec3 listener) {
  std::unordered_map<uint64_t, uint64_t> seen;
  for (engine::media::AudioSource* s : world.findComponents<engine::media::AudioSource>()) {
    if (!s->clip.valid()) continue;
    uint64_t id = s->creationOrder();
    auto last = playCounts_.find(id);
    // A source met for the first time is no restart: its new voice begins at position 0 anyway.
    bool restart = last != playCounts_.end() && last->second != s->playCount();
    seen[id] = s->playCount();
    bool playing = s->isActiveAndEnabled() && s->isPlaying() && !s->isPaused() && !s->mute;
    float gain = distanceGain(engine::distance(s->transform().position(), listener), s->spatialBlend);
    mixer.setSource(id, clips.get(s->clip.name), playing, s->loop, engine::clamp01(s->volume) * gain,
                    s->pitch, restart);
  }
  playCounts_ = std::move(seen);
  // Must follow the loop, since setSource marks the voices to keep.
  mixer.dropStaleSources();
  if (auto* sounds = world.findSystem<engine::media::AudioSystem>())
    for (const engine::media::PlayedSound& p : sounds->take()) {
      if (!p.clip.valid()) continue;
      float gain = distanceGain(engine::distance(p.position, listener), p.spatialBlend);
      mixer.playOneShot(clips.get(p.clip.name), engine::clamp01(p.volume) * gain, p.pitch);
    }
}

}  // namespace app::audio
