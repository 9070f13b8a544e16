#include "app/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace app::audio {
namespace {

float clampPitch(float p) { return std::clamp(std::abs(p), 0.05f, 4.0f); }

}  // namespace

Mixer::Voice* Mixer::findSource(uint64_t id) {
  for (Voice& v : voices_)
    if (v.source == id) return &v;
  return nullptr;
}

void Mixer::playOneShot(const Clip& clip, float volume, float pitch) {
  Voice v;
  v.clip = &clip;
  // One-shots start at full volume: fading in would blunt a click.
  v.volume = v.targetVolume = std::clamp(volume, 0.0f, 1.0f);
  v.pitch = v.targetPitch = clampPitch(pitch);
  voices_.push_back(v);
}

void Mixer::setSource(uint64_t id, const Clip& clip, bool playing, bool loop, float volume,
                      float pitch, bool restart) {
  Voice* v = findSource(id);
  if (!v) {
    if (!playing) return;
    voices_.push_back(Voice{});
    v = &voices_.back();
    v->source = id;
    v->pitch = clampPitch(pitch);
  }
  if (v->clip != &clip || restart) {
    v->clip = &clip;
    v->position = 0;
    v->finished = false;
  }
  v->seen = true;
  v->loop = loop;
  v->targetVolume = playing ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  v->targetPitch = clampPitch(pitch);
}

void Mixer::dropStaleSources() {
  for (Voice& v : voices_) {
    if (v.source && !v.seen) v.targetVolume = 0;
    v.seen = false;
  }
}

size_t Mixer::activeVoices() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
    return !v.finished && (v.volume > 1e-4f || v.targetVolume > 1e-4f);
  }));
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);
  // One-pole glide with a 30 ms time constant.
  const float glide = 1.0f - std::exp(-1.0f / (0.03f * sampleRate_));
  const double rateRatio = static_cast<double>(kSampleRate) / sampleRate_;
  const float masterTarget = muted_ ? 0.0f : 1.0f;
  masterRamp_.resize(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    master_ += (masterTarget - master_) * glide;
    masterRamp_[i] = master_;
  }
  for (Voice& v : voices_) {
    if (v.finished || !v.clip || v.clip->samples.empty()) {
      v.finished = true;
      continue;
    }
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
      v.volume += (v.targetVolume - v.volume) * glide;
      v.pitch += (v.targetPitch - v.pitch) * glide;
      if (v.position >= length) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        v.position = std::fmod(v.position, length);
      }
      // Linear interpolation between neighbouring samples; loops wrap to the start.
      size_t a = static_cast<size_t>(v.position);
      size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      float frac = static_cast<float>(v.position - static_cast<double>(a));
      out[i] += (s[a] + (s[b] - s[a]) * frac) * v.volume * masterRamp_[i];
      v.position += v.pitch * rateRatio;
    }
    // A source voice faded to nothing after it was told to stop ends here.
    if (v.source && v.targetVolume == 0 && v.volume < 1e-4f) v.finished = true;
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Finished one-shots go. A source whose non-looping clip ran out stays, so the next
  // update does not start it again; it goes once it is stopped or stale.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 return v.finished && (v.source == 0 || v.targetVolume == 0);
                               }),
                voices_.end());
}

}  // namespace app::audio
