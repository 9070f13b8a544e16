/*
 * Queues one-shot sounds for the front end and counts them by clip name. The counts are kept apart
 * from the queue, so neither take() nor the cap on kept sounds lowers them. playClipAtPoint()
 * fills in a record itself and hands it to the same record() call that audio sources use.
 */
#include "engine/media/audio_system.h"

namespace engine::media {

void AudioSystem::record(PlayedSound sound) {
  ++total_;
  bool counted = false;
  for (auto& [name, n] : byName_)
    if (name == sound.clip.name) {
      ++n;
      counted = true;
      break;
    }
  if (!counted) byName_.emplace_back(sound.clip.name, 1);
  // Moved only now, since the counting above still reads the clip name.
  played_.push_back(std::move(sound));
  // Headless runs never drain: keep the newest only.
  while (played_.size() > kKeep) played_.pop_front();
}

std::vector<PlayedSound> AudioSystem::take() {
  std::vector<PlayedSound> out(played_.begin(), played_.end());
  played_.clear();
  return out;
}

size_t AudioSystem::totalPlayed(std::string_view clipName) const {
  for (auto& [name, n] : byName_)
    if (name == clipName) return n;
  return 0;
}

void playClipAtPoint(World& world, const AudioClip& clip, Vec3 position, float volume) {
  if (!clip.valid()) return;
  PlayedSound s;
  s.clip = clip;
  s.position = position;
  s.volume = volume;
  s.frame = world.time().frameCount;
  world.system<AudioSystem>().record(std::move(s));
}

}  // namespace engine::media
