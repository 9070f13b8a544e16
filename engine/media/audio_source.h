#pragma once
// An audio source: a clip that plays (once or looping) at the object's position, with a
// volume and pitch the front end follows every frame, and one-shot sounds layered on top.
// Playback time runs on unscaled time, as sound does while the game is paused.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine::media {

class AudioSource : public Behaviour<AudioSource> {
 public:
  // What play() plays.
  AudioClip clip;
  // 0..1 (kept in range when played; designers may write anything).
  float volume = 1;
  // Playback speed; also the engine loops' pitch.
  float pitch = 1;
  bool loop = false;
  // Starts playing when the component is enabled (and on the object's first activation).
  bool playOnAwake = true;
  // 0 plays flat (2D), 1 fully positional.
  float spatialBlend = 0;
  bool mute = false;

  // Starts the clip from the beginning (restarting it when it plays).
  void play();
  void stop();
  // Holds playback where it is; play() starts over, unPause() resumes.
  void pause();
  void unPause();
  // True from play() until stopped or, for a clip that does not loop, until it has run out.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const;
  // Counts play() calls; the front end restarts its voice when this changes.
  uint64_t playCount() const { return playCount_; }
  // Plays `c` once over whatever this source plays, at volume * volumeScale, from here.
  void playOneShot(const AudioClip& c, float volumeScale = 1);

  void onEnable() override;
  void onDisable() override;

 private:
  double now() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;    // unscaled time when the current run started
  double pausedAfter_ = 0;  // seconds played when paused
  uint64_t playCount_ = 0;
};

}  // namespace engine::media
