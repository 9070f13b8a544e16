#pragma once
// Mixes one-shot sounds and the voices of audio sources into mono samples. Volume and
// pitch glide toward their targets (about 30 ms), so a motor's rising pitch or a mute never
// clicks. Not thread-safe: AudioOutput locks around it.
#include <cstdint>
#include <vector>

#include "app/audio/clip_synth.h"

namespace app::audio {

class Mixer {
 public:
  explicit Mixer(int sampleRate = kSampleRate) : sampleRate_(sampleRate) {}

  // Starts a sound that plays once and is forgotten.
  void playOneShot(const Clip& clip, float volume, float pitch = 1);
  // Creates or updates the voice of source `id`: a changed clip starts over; `playing`
  // false lets it fade out and stop; a non-looping voice that ran out stays silent until
  // `restart` is asked for.
  void setSource(uint64_t id, const Clip& clip, bool playing, bool loop, float volume,
                 float pitch, bool restart = false);
  // Fades out and drops every source voice not updated since the last call (their
  // components are gone).
  void dropStaleSources();
  // Silences (or restores) everything, gliding.
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  // Fills `frames` mono samples.
  void mix(float* out, int frames);
  // Voices currently sounding (one-shots and sources).
  size_t activeVoices() const;

 private:
  struct Voice {
    const Clip* clip = nullptr;
    uint64_t source = 0;  // 0 for one-shots
    double position = 0;
    float volume = 0, targetVolume = 0;
    float pitch = 1, targetPitch = 1;
    bool loop = false;
    bool finished = false;
    bool seen = true;
  };
  Voice* findSource(uint64_t id);
  int sampleRate_;
  std::vector<Voice> voices_;
  bool muted_ = false;
  float master_ = 1;
  std::vector<float> masterRamp_;
};

}  // namespace app::audio
