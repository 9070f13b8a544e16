#pragma once
// The racing notation: clamped lerp, a bounded step toward a target, angle wrapping and
// angle lerp along the shorter arc. Angles in degrees.
#include <cmath>

#include "engine/core/math.h"

namespace game::racing {

// a + (b - a) * t with t held to 0..1.
inline float lerp(float a, float b, float t) { return engine::lerp(a, b, engine::clamp01(t)); }

// b when within d of a; otherwise a moved by d toward b.
inline float stepToward(float a, float b, float d) { return engine::moveTowards(a, b, d); }

// x wrapped into [0, 360] (floor-based, so negatives wrap up).
inline float wrap360(float x) {
  float r = x - std::floor(x / 360.0f) * 360.0f;
  return r < 0 ? 0 : (r > 360 ? 360 : r);
}

// From a toward b by the fraction t of the shorter arc.
inline float lerpAngle(float a, float b, float t) {
  float d = wrap360(b - a);
  if (d > 180) d -= 360;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + d * t;
}

// The racing speed unit: 2.7 times a speed in world units per second.
inline constexpr float kSpeedUnitsPerMetre = 2.7f;

}  // namespace game::racing
