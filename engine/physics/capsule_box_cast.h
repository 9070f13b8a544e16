#pragma once
// The character controller's capsule swept against a box that stands upright (turned about
// the vertical only): the floor, the walls, the tables and counters of a shop. Bullet sweeps
// a convex shape by conservative advancement, a full GJK distance at every step, about 17 k
// instructions a sweep against a box and most of a walking player's frame. For an upright
// capsule and an upright box the distance comes apart axis by axis, so the same advancement
// runs here on the exact distance: the same steps, the same stopping rule, the same normal.
// Private to engine/physics, like bullet_internal.h.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace engine::physics_detail {

struct BoxCast {
  bool hit = false;
  float fraction = 1;
  // From the box toward the capsule, unit length, in world space.
  btVector3 normal{0, 0, 0};
};

// Where a capsule standing along y, moved from `from` by `motion` (no turn), first comes
// within Bullet's advancement tolerance of `box` at `boxPose`; a miss when it never does or
// moves away from it. nullopt where this cannot answer as Bullet would, and Bullet should
// be asked: a capsule along another axis, a box tilted off the vertical, or shapes that
// overlap or all but touch at the start (there Bullet's answer turns on the rounding of
// its normal).
std::optional<BoxCast> castUprightCapsule(const btCapsuleShape& capsule, const btVector3& from,
                                          const btVector3& motion, const btBoxShape& box,
                                          const btTransform& boxPose);

}  // namespace engine::physics_detail
