#pragma once
// Pieces the sound synthesisers share: the sample clock, seeded noise and levelling.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/audio/clip_synth.h"

namespace app::audio::synth {

inline constexpr float kTau = 6.28318530717958647692f;

inline size_t samplesFor(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }

// Deterministic noise so every run sounds (and tests measure) the same.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// Scales the samples so the loudest is `peak`.
inline void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

}  // namespace app::audio::synth
