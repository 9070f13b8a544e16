#include "app/autoplay/pickup_spot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/player/magnet.h"

namespace app {

namespace {
// Rings tried round the spot straight behind the pickup, as fractions of the flat reach.
constexpr std::array<float, 4> kRings{0.25f, 0.5f, 0.75f, 1.0f};
// Directions tried on each ring.
constexpr int kDirections = 12;

bool bodyFits(engine::World& world, const engine::GameObject& player, engine::Vec3 feet) {
  engine::QueryFilter filter;
  filter.ignoreObject = &player;
  for (const engine::Collider* c :
       world.system<engine::PhysicsWorld>().overlapSphere(feet + engine::Vec3::up() * kBodyMiddle, kBodyRadius, filter)) {
    // The carried goods ride on the player; everything else stands in the way.
    const engine::GameObject* o = &c->gameObject();
    while (o && o != &player) o = o->parent();
    if (!o) return false;
  }
  return true;
}
}  // namespace

float flatReach(const game::Magnet& magnet, engine::Vec3 pickup) {
  const float height = magnet.reachOrigin().y - pickup.y;
  const float reach = game::Magnet::kMoneyPickupDistance;
  if (std::fabs(height) >= reach) return 0;
  return std::max(0.0f, std::sqrt(reach * reach - height * height) - kReachMargin);
}

std::optional<engine::Vec3> standingSpotFor(engine::World& world, const game::Magnet& magnet,
                                            const engine::GameObject& player, engine::Vec3 pickup) {
  const engine::Vec3 feet = player.transform().position();
  const engine::Vec3 hands = magnet.reachOrigin();
  const engine::Vec3 ahead{hands.x - feet.x, 0, hands.z - feet.z};
  const engine::Vec3 behind{pickup.x - ahead.x, feet.y, pickup.z - ahead.z};
  const float reach = flatReach(magnet, pickup);
  if (reach <= 0) return std::nullopt;
  if (bodyFits(world, player, behind)) return behind;
  // Start each ring facing away from the reach: backing off from an obstacle ahead is the
  // likeliest way clear.
  const float start = std::atan2(-ahead.z, -ahead.x);
  for (float ring : kRings) {
    for (int i = 0; i < kDirections; ++i) {
      // 0, +1, -1, +2, -2, ... steps round from the start.
      const int step = (i + 1) / 2 * (i % 2 == 1 ? 1 : -1);
      const float a = start + static_cast<float>(step) * (6.2831853f / kDirections);
      const engine::Vec3 spot{behind.x + std::cos(a) * ring * reach, feet.y, behind.z + std::sin(a) * ring * reach};
      if (bodyFits(world, player, spot)) return spot;
    }
  }
  return std::nullopt;
}

}  // namespace app
