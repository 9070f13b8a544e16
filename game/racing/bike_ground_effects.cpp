// The ground effect of each wheel: one object per wheel, spawned from the designer's
// template the first time the wheel touches ground and kept, with dust or smoke in the
// surface's colour and a rolling or skidding sound from the surface table. Skid marks on a
// physics wheel's object follow its ground contact.
#include <cmath>

#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"
#include "game/racing/skid_marks.h"

namespace game {

namespace {
engine::media::ParticleSystem* particlesOf(engine::GameObject& o) {
  return o.getComponentInChildren<engine::media::ParticleSystem>(true);
}
}  // namespace

void AIBikeControl::groundEffects(int index, const engine::WheelHit& hit, float dt) {
  engine::GameObject* prefab = bikeParticles.brakeParticlePrefab.get();
  if (!prefab) return;
  engine::ObjectRef& slot = Particle[static_cast<size_t>(index)];
  if (!slot) {
    engine::GameObject* wheel = wheels[static_cast<size_t>(index)].wheel.get();
    engine::Vec3 at = wheel ? wheel->transform().position() : transform().position();
    engine::GameObject& made = world().instantiate(*prefab, at, engine::Quat::identity());
    made.name = "WheelParticle";
    made.setParent(&gameObject());
    auto& sound = made.addComponent<engine::media::AudioSource>();
    // The rolling and skid clips are loops at the wheel; they start and stop below.
    sound.playOnAwake = false;
    sound.loop = true;
    sound.spatialBlend = 1;
    sound.volume = 0;
    slot = &made;
    effectParticles_[static_cast<size_t>(index)] = particlesOf(made);
    effectSounds_[static_cast<size_t>(index)] = &sound;
  }
  engine::media::ParticleSystem* p = effectParticles_[static_cast<size_t>(index)].get();
  engine::media::AudioSource* s = effectSounds_[static_cast<size_t>(index)].get();
  if (!p || !s) return;

  const float sideways = std::fabs(hit.sidewaysSlip);
  bool dusty = false;
  if (engine::Collider* ground = hit.collider.get()) {
    const std::string& tag = ground->gameObject().tag();
    for (const HitGround& row : bikeSetting.hitGround) {
      if (row.tag != tag) continue;
      dusty = row.grounded;
      if ((brake || sideways > 0.5f) && speed > 1) s->clip = row.brakeSound;
      else if (!(s->clip == row.groundSound) && !s->isPlaying()) s->clip = row.groundSound;
      p->startColor = row.brakeColor;
    }
  }
  if (dusty && speed > 5 && !brake) {
    p->emission.enabled = true;
    s->volume = 0.5f;
    if (!s->isPlaying()) s->play();
    return;
  }
  if ((brake || sideways > 0.6f) && speed > 1) {
    if (accel < 0 || index == 1) {
      if (!s->isPlaying()) s->play();
      p->emission.enabled = true;
      s->volume = engine::clamp01(speed / 60);
    }
    return;
  }
  p->emission.enabled = false;
  s->volume = racing::lerp(s->volume, 0, dt * 10);
}

void AIBikeControl::contactEffects(int index, bool onGround) {
  const size_t i = static_cast<size_t>(index);
  // Skid marks follow the contact; only a change needs the look-up (marks added to a wheel
  // later start switched on, which is right for a wheel on the ground).
  if (lastContact_[i] != static_cast<int>(onGround)) {
    lastContact_[i] = onGround;
    if (engine::WheelCollider* wc = wheels[i].collider.get())
      if (auto* marks = wc->gameObject().getComponent<SkidMarks>()) marks->setEnabled(onGround);
  }
  if (onGround) return;
  if (engine::media::ParticleSystem* p = effectParticles_[i].get()) p->emission.enabled = false;
}

}  // namespace game
