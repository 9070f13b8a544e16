// The lights and sounds that follow the vehicle's state: brake lights, the gear click, the
// boost sound and flames, the three engine layers and their pitch. Nothing here feeds back
// into the physics. The smoothing factors are per step, like the vehicle's.
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"

namespace game {

namespace {
constexpr float kBrakeLightOn = 8;
constexpr float kFlameRate = 50;

// v moved by `factor` of the way to `target` (the engine layers' volume blend).
void blendVolume(engine::media::AudioSource* s, float target, float factor) {
  if (s) s->volume = s->volume + (target - s->volume) * factor;
}
}  // namespace

void AIBikeControl::playGearChange() {
  if (engine::media::AudioSource* click = bikeSounds.switchGear.get()) click->play();
}

void AIBikeControl::brakeLightsStep() {
  const float target = accel < 0 || speed < 1 ? kBrakeLightOn : 0;
  for (auto& ref : bikeLights.brakeLights)
    if (engine::media::Light* l = ref.get()) l->intensity = l->intensity + (target - l->intensity) * 0.1f;
}

void AIBikeControl::boostEffects(bool boosting, float dt) {
  engine::media::AudioSource* nitro = bikeSounds.nitro.get();
  const float flame = boosting && powerShift > 0 ? kFlameRate : 0;
  if (boosting) {
    if (nitro) {
      nitro->volume = racing::lerp(nitro->volume, 1, dt * 10);
      if (!nitro->isPlaying()) nitro->play();
    }
  } else if (nitro) {
    nitro->volume = racing::stepToward(nitro->volume, 0, dt * 2);
    if (nitro->volume == 0) nitro->stop();
  }
  for (auto* ref : {&bikeParticles.shiftParticle1, &bikeParticles.shiftParticle2})
    if (engine::media::ParticleSystem* p = ref->get())
      p->emission.rateOverTime = racing::lerp(p->emission.rateOverTime, flame, dt * 10);
}

void AIBikeControl::engineSound() {
  const BikeSetting& s = bikeSetting;
  const float span = s.shiftUpRPM - s.idleRPM;
  float pitch = span != 0 ? (motorRPM - s.idleRPM) / span + 1.2f : 1.2f;
  Pitch = engine::clamp(pitch, 1, 10);
  shiftTime = racing::stepToward(shiftTime, 0, 0.1f);
  engine::media::AudioSource* idle = bikeSounds.IdleEngine.get();
  engine::media::AudioSource* low = bikeSounds.LowEngine.get();
  engine::media::AudioSource* high = bikeSounds.HighEngine.get();
  if (Pitch == 1 || currentGear == 0) {
    blendVolume(idle, 1, 0.1f);
    blendVolume(low, 0.5f, 0.1f);
    blendVolume(high, 0, 0.1f);
    return;
  }
  blendVolume(idle, 1.8f - Pitch, 0.1f);
  const bool pulling = (Pitch > PitchDelay || accel > 0) && shiftTime == 0;
  blendVolume(low, pulling ? 0 : 1, 0.2f);
  blendVolume(high, pulling ? 1 : 0, 0.2f);
  if (high) high->pitch = Pitch;
  if (low) low->pitch = Pitch;
  PitchDelay = Pitch;
}

}  // namespace game
