#include "engine/physics/capsule_box_cast.h"

#include <cmath>

namespace engine::physics_detail {
namespace {

// Bullet's advancement stops this near a surface, and gives up after this many steps.
constexpr float kNear = 0.001f;
constexpr int kMostSteps = 64;
// A box whose up axis strays further than this from the vertical is left to Bullet.
constexpr float kUpright = 1e-6f;
// Cores nearer than this count as meeting: Bullet's penetration solver takes over there.
constexpr float kCoresMeet = 1e-5f;

// The distance of the two shapes, margins taken off, and its direction from the box toward
// the capsule, both in the box's frame. The capsule's core is the vertical segment
// `centre` +- `halfHeight`, the box's core [-core, core]: being a product of intervals, the
// box is nearest the segment axis by axis.
struct Gap {
  float distance;
  btVector3 normal;
};

std::optional<Gap> gapAt(const btVector3& centre, float halfHeight, const btVector3& core, float margins) {
  auto outside = [](float at, float half) {
    const float beyond = std::fabs(at) - half;
    return beyond > 0 ? std::copysign(beyond, at) : 0.0f;
  };
  const float low = centre.y() - halfHeight;
  const float high = centre.y() + halfHeight;
  const float y = low > core.y() ? low - core.y() : high < -core.y() ? high + core.y() : 0.0f;
  const btVector3 apart(outside(centre.x(), core.x()), y, outside(centre.z(), core.z()));
  const float length = apart.length();
  if (length < kCoresMeet) return std::nullopt;
  return Gap{length - margins, apart / length};
}

}  // namespace

std::optional<BoxCast> castUprightCapsule(const btCapsuleShape& capsule, const btVector3& from,
                                          const btVector3& motion, const btBoxShape& box,
                                          const btTransform& boxPose) {
  if (capsule.getUpAxis() != 1) return std::nullopt;
  const btMatrix3x3& basis = boxPose.getBasis();
  // The box's own up axis, seen from the world.
  if (std::fabs(std::fabs(basis[1][1]) - 1) > kUpright) return std::nullopt;

  const btVector3 start = boxPose.invXform(from);
  const btVector3 move(basis.tdotx(motion), basis.tdoty(motion), basis.tdotz(motion));
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const float halfHeight = capsule.getHalfHeight();
  const float margins = capsule.getMargin() + box.getMargin();

  // Bullet's conservative advancement: step along the motion by the distance over the
  // speed toward the surface, until within kNear of it; moving away, it misses.
  std::optional<Gap> gap = gapAt(start, halfHeight, core, margins);
  // Starting inside the box or within kNear of it, Bullet's answer turns on the rounding of
  // its own normal (a hit at once or none, for a move along the face).
  if (!gap || gap->distance <= kNear) return std::nullopt;
  float lambda = 0;
  float last = 0;
  int steps = 0;
  while (gap->distance > kNear) {
    const float closing = -move.dot(gap->normal);
    if (closing <= SIMD_EPSILON) return BoxCast{};
    lambda += gap->distance / closing;
    if (lambda > 1 || lambda < 0 || lambda <= last) return BoxCast{};
    last = lambda;
    gap = gapAt(start + move * lambda, halfHeight, core, margins);
    if (!gap) return std::nullopt;
    if (++steps > kMostSteps) return BoxCast{};
  }
  return BoxCast{true, lambda, basis * gap->normal};
}

}  // namespace engine::physics_detail
