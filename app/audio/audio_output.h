#pragma once
// The SDL audio device fed by a Mixer. Without a device (no sound card, a test under Xvfb)
// it stays silent and says so once in the log; the game runs on.
#include <cstdint>
#include <functional>

#include "app/audio/clip_synth.h"
#include "app/audio/mixer.h"

namespace app::audio {

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when a sound device is open.
  bool available() const { return device_ != 0; }
  // Runs `change` on the mixer while the device thread is held off.
  void withMixer(const std::function<void(Mixer&)>& change);
  // The synthesised clips the mixer plays from.
  ClipBank& clips() { return clips_; }
  // The M key: all sound off or on again (gliding, with a log line).
  void toggleMute();
  bool muted() const { return muted_; }

 private:
  static void callback(void* self, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  Mixer mixer_;
  ClipBank clips_;
  bool muted_ = false;
};

}  // namespace app::audio
