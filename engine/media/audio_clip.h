#pragma once
// A sound clip by name. No clip files exist: the front end synthesises a recognisable
// sound for each name ("click", "coin", "success", "refuse", ...).
#include <string>
#include <string_view>
#include <vector>

namespace engine::media {

// A non-looping clip of unknown length counts as playing for this long.
inline constexpr float kUnknownClipSeconds = 1.0f;

struct AudioClip {
  std::string name;
  // Seconds; 0 when unknown.
  float length = 0;

  // True when it names a clip (an unset slot has no name).
  bool valid() const { return !name.empty(); }
  // How long one play lasts at pitch 1.
  float playSeconds() const { return length > 0 ? length : kUnknownClipSeconds; }
  bool operator==(const AudioClip&) const = default;
  // Designer fields in scene files: {"name": "coin", "length": 0.3}.
  template <class Fields>
  void fields(Fields& f) {
    f.field("name", name);
    f.field("length", length);
  }
};

// A designer list of clips (addressed by index with engine::at, or by name).
using AudioClipList = std::vector<AudioClip>;

// The first clip of this name in the list, or nullptr.
const AudioClip* findClip(const AudioClipList& clips, std::string_view name);

}  // namespace engine::media
