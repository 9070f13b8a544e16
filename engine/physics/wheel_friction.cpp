// The curve is made of two smooth pieces. The rise is a parabola that starts with a slope
// (a tyre grips as soon as it slips at all, which is what holds a bike straight at low
// slip) and arrives flat at the peak; the fall eases from the peak to the asymptote with a
// smoothstep, so the force never jumps as a tyre breaks away.
#include "engine/physics/wheel_friction.h"

#include <cmath>

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  if (!std::isfinite(s)) s = asymptoteSlip;
  float value;
  if (extremumSlip > 0 && s < extremumSlip) {
    float t = s / extremumSlip;
    value = extremumValue * t * (2 - t);
  } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  } else {
    value = s < extremumSlip ? extremumValue : asymptoteValue;
  }
  return value * stiffness;
}

}  // namespace engine
