/*
 * Opens a mono float playback device and lets SDL's audio thread pull samples from a Mixer through
 * the static callback. Changes to the mixer from outside go through withMixer, which holds the
 * device lock, as toggleMute does. If audio cannot start, device_ stays 0 and changes still reach
 * the mixer, though nothing plays them.
 */
#include "app/audio/audio_output.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace app::audio {

AudioOutput::AudioOutput() {
  // Made before the device runs, so no clip is synthesised while the mixer is held.
  for (const char* name : {"click", "coin", "success", "refuse", "alert", "fanfare", "engine_idle",
                           "engine_low", "engine_high", "soft_click"})
    clips_.get(name);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log::warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short enough that a button click feels immediate
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  // No format change is allowed here, so SDL converts for the hardware and the callback can rely
  // on mono floats at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::log::warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  // Closing ends the callbacks, which use mixer_ and its clips, before those members are
  // destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::withMixer(const std::function<void(Mixer&)>& change) {
  if (device_) SDL_LockAudioDevice(device_);
  change(mixer_);
  if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioOutput::toggleMute() {
  muted_ = !muted_;
  withMixer([&](Mixer& m) { m.setMuted(muted_); });
  engine::log::info(muted_ ? "Suara dimatikan" : "Suara dinyalakan");
}

}  // namespace app::audio
