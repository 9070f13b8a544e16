#pragma once
// The particles of the world's ParticleSystems, simulated on the drawing side only: each
// playing effect emits at its rate (plus the bursts asked for with emit()) from its
// object's position along its up direction with a spread, particles fly at the start speed,
// fall a little, shrink and fade over their lifetime. Drawn as small glowing balls in the
// effect's start colour. The game's state is only read.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/draw_list.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app::render {

class ParticleField {
 public:
  // Most particles one effect keeps; the oldest make room.
  static constexpr size_t kPerEffect = 256;

  // Advances by the world's scaled frame time and spawns what fell due.
  void update(const engine::World& world);
  // Adds the live particles as draw items.
  void append(std::vector<DrawItem>& out) const;
  size_t liveParticles() const;

 private:
  struct Particle {
    engine::Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 1;
    engine::Color color;
  };
  struct Effect {
    std::vector<Particle> particles;
    float pending = 0;        // fractional particles owed by the rate
    long long bursts = 0;     // emit() count already shown
    bool seen = false;
  };
  void spawn(Effect& e, engine::Vec3 origin, engine::Vec3 up, float speed, float lifetime,
             float size, engine::Color color);
  std::unordered_map<uint64_t, Effect> effects_;
  uint32_t random_ = 0x9E3779B9u;
  float nextRandom();
};

}  // namespace app::render
