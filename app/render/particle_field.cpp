/*
 * Keeps a particle list for each enabled ParticleSystem, keyed by its creation order, and turns
 * the lists into draw items. update() ages and moves the old particles, removes the expired ones
 * and only then spawns, so a new particle is first drawn at its origin with age 0. Call it once a
 * frame before append(), which changes nothing.
 */
#include "app/render/particle_field.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/media/particle_system.h"

namespace app::render {

// A linear congruential step that wraps at 32 bits. The top 24 bits divided by 2^24 fit a float
// exactly and give a value from 0 up to but not including 1.
float ParticleField::nextRandom() {
  random_ = random_ * 1664525u + 1013904223u;
  return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void ParticleField::spawn(Effect& e, engine::Vec3 origin, engine::Vec3 up, float speed,
                          float lifetime, float size, engine::Color color) {
  // New particles go to the back and removal keeps their order, so the front one is the oldest.
  if (e.particles.size() >= kPerEffect) e.particles.erase(e.particles.begin());
  // A cone of about 25 degrees around the emitter's up direction.
  engine::Vec3 side = std::abs(up.y) < 0.9f ? engine::cross(up, engine::Vec3::up()).normalized()
                                            : engine::Vec3::right();
  engine::Vec3 side2 = engine::cross(up, side);
  // An offset of up to 0.45 across a unit up vector leans at most atan(0.45), about 24 degrees.
  float a = nextRandom() * 6.2831853f, r = nextRandom() * 0.45f;
  engine::Vec3 dir = (up + side * (std::cos(a) * r) + side2 * (std::sin(a) * r)).normalized();
  Particle p;
  p.position = origin;
  p.velocity = dir * speed;
  // The floor keeps append() from dividing by a zero lifetime.
  p.lifetime = std::max(0.05f, lifetime);
  p.size = std::max(0.01f, size);
  p.color = color;
  e.particles.push_back(p);
}

void ParticleField::update(const engine::World& world) {
  const float dt = world.time().deltaTime;
  for (auto& [id, e] : effects_) e.seen = false;
  for (engine::media::ParticleSystem* ps : world.findComponents<engine::media::ParticleSystem>()) {
    // Skipped before it is marked as seen, so a disabled effect loses its particles at the end of
    // this update.
    if (!ps->enabled()) continue;
    Effect& e = effects_[ps->creationOrder()];
    e.seen = true;
    // A paused effect is already marked, so its particles stay frozen in place. Bursts asked for
    // meanwhile show up in the count difference once it resumes.
    if (ps->isPaused()) continue;
    for (Particle& p : e.particles) {
      p.age += dt;
      p.velocity.y -= 2.0f * dt;
      p.position += p.velocity * dt;
    }
    std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const engine::Transform& t = ps->transform();
    engine::Vec3 origin = t.position(), up = t.up();
    int count = 0;
    if (ps->isEmitting()) {
      // Fractions carry over between frames: 10 a second at 0.016 s adds 0.16 a frame, so the
      // seventh frame reaches 1.12, spawns one and keeps 0.12.
      e.pending += ps->emission.rateOverTime * dt;
      count = static_cast<int>(e.pending);
      e.pending -= static_cast<float>(count);
    } else {
      e.pending = 0;
    }
    // burstCount() is compared as a running total, so only the increase is spawned; a total that
    // went down counts as nothing.
    long long burst = ps->burstCount() - e.bursts;
    e.bursts = ps->burstCount();
    count += static_cast<int>(std::clamp<long long>(burst, 0, static_cast<long long>(kPerEffect)));
    // Beyond this cap the new particles would only push each other out within the same frame.
    count = std::min(count, static_cast<int>(kPerEffect));
    for (int i = 0; i < count; ++i)
      spawn(e, origin, up, ps->startSpeed, ps->startLifetime, ps->startSize, ps->startColor);
  }
  // Effects whose component went away take their particles with them.
  std::erase_if(effects_, [](const auto& kv) { return !kv.second.seen; });
}

void ParticleField::append(std::vector<DrawItem>& out) const {
  for (const auto& [id, e] : effects_)
    for (const Particle& p : e.particles) {
      // Runs from 1 at birth towards 0. At half life the size is 0.4 + 0.3 = 70% and the opacity
      // 75%; fading starts only once life falls below two thirds.
      float life = 1 - p.age / p.lifetime;
      float size = p.size * (0.4f + 0.6f * life);
      DrawItem d;
      d.mesh = MeshKind::Particle;
      d.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(p.position.x, p.position.y, p.position.z)),
                           glm::vec3(size));
      d.color = p.color;
      d.color.a *= std::clamp(life * 1.5f, 0.0f, 1.0f);
      d.emissive = 0.5f;
      out.push_back(d);
    }
}

size_t ParticleField::liveParticles() const {
  size_t n = 0;
  for (const auto& [id, e] : effects_) n += e.particles.size();
  return n;
}

}  // namespace app::render
