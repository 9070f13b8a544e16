#pragma once
// The record of one-shot sounds: every playOneShot and playClipAtPoint lands here, and the
// front end drains it each frame to play them. Tests read what played.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/media/audio_clip.h"

namespace engine::media {

// One sound started once.
struct PlayedSound {
  AudioClip clip;
  // World position it plays at.
  Vec3 position;
  float volume = 1;
  float pitch = 1;
  // 0 flat, 1 positional.
  float spatialBlend = 1;
  // The creation order of the AudioSource that played it; 0 for a sound at a point.
  uint64_t source = 0;
  // The frame it was requested in (Time::frameCount at the time).
  long long frame = 0;
};

class AudioSystem : public System {
 public:
  // Most sounds kept for reading; older ones are forgotten first.
  static constexpr size_t kKeep = 512;

  explicit AudioSystem(World& world) : System(world) {}

  // Records a sound to be played once.
  void record(PlayedSound sound);
  // The sounds recorded and not yet taken, oldest first.
  const std::deque<PlayedSound>& played() const { return played_; }
  // Hands the recorded sounds to the front end and forgets them.
  std::vector<PlayedSound> take();
  // Sounds recorded since the scene started (taken or not), in all and by clip name.
  size_t totalPlayed() const { return total_; }
  size_t totalPlayed(std::string_view clipName) const;

 private:
  std::deque<PlayedSound> played_;
  size_t total_ = 0;
  std::vector<std::pair<std::string, size_t>> byName_;
};

// Plays `clip` once at a world position (a positional sound bound to no source). A clip
// without a name plays nothing.
void playClipAtPoint(World& world, const AudioClip& clip, Vec3 position, float volume = 1);

}  // namespace engine::media
