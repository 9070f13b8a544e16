/*
 * Finds a clip by linear scan; the pointer returned points into the caller's list.
 */
#include "engine/media/audio_clip.h"

namespace engine::media {

const AudioClip* findClip(const AudioClipList& clips, std::string_view name) {
  for (const AudioClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace engine::media
