#pragma once
// Each frame, brings the mixer in line with the world's sound state: every playing
// AudioSource has a voice that follows its clip, volume and pitch (a play() restarts it),
// sources that stopped or were removed fade out, and the one-shot sounds recorded since
// the last frame start. Positional sounds get quieter with distance from the listener.
#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app::audio {

class ClipBank;
class Mixer;

class AudioSync {
 public:
  // `listener` is where the camera is.
  void update(engine::World& world, Mixer& mixer, ClipBank& clips, engine::Vec3 listener);

  // Volume factor for a sound at `distance` with this spatial blend (1 at the listener).
  static float distanceGain(float distance, float spatialBlend);

 private:
  std::unordered_map<uint64_t, uint64_t> playCounts_;  // source -> play() count last seen
};

}  // namespace app::audio
