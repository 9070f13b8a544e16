/*
 * Maps progress to eased progress with one closed formula per curve. evaluate clamps its input and
 * picks the formula; it keeps no state, so equal input gives equal output.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine::tween {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas joined where they reach 1, each later one shifted to its own low point. For t =
// 0.5 the second applies: t becomes about -0.045, giving 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float evaluate(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // Dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: return outBounce(t);
    case Ease::OutElastic:
      // The formula misses the end slightly, giving about 1.0005 at t = 1, so both ends are
      // returned exactly.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace engine::tween
