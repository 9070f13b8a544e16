#pragma once
// Where the player stands to take a money pickup. The carry stack reaches for money from
// its reach point, a fixed step ahead of the feet and above the floor, so the feet go that
// step short of the pickup; when a bike or a table stands there (a payment lies under the
// next bike of its bay), the feet back off or go round, as far as the reach allows. A
// pickup no free spot reaches is out of reach for now.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {
class Magnet;
}

namespace app {

// Radius of the upright column the player's body needs (a little under its capsule's).
inline constexpr float kBodyRadius = 0.48f;
// Height of that column's middle above the feet.
inline constexpr float kBodyMiddle = 1.0f;
// Kept off the edge of the reach, so a spot reached a little off still takes the pickup.
inline constexpr float kReachMargin = 0.12f;

// How far, along the floor, the reach point may be from a pickup at `pickup` and still
// take it: the pickup reach less the height between them, less the margin.
float flatReach(const game::Magnet& magnet, engine::Vec3 pickup);

// A spot for the feet from which the reach point comes within flatReach of `pickup`,
// where the body stands clear of every solid collider but the player's own; the one
// nearest to the spot straight behind the pickup. None when every spot is taken.
std::optional<engine::Vec3> standingSpotFor(engine::World& world, const game::Magnet& magnet,
                                            const engine::GameObject& player, engine::Vec3 pickup);

}  // namespace app
