#pragma once
// The grip of a tyre as a function of how much it slips: zero at no slip, rising to a peak
// (the extremum), falling to what a sliding tyre keeps (the asymptote) and flat beyond.
// The value is a friction coefficient: multiplied by the tyre's load it gives the force.
namespace engine {

struct WheelFrictionCurve {
  // Slip at the peak of the curve.
  float extremumSlip = 1;
  // Grip at the peak.
  float extremumValue = 1;
  // Slip from which the curve is flat.
  float asymptoteSlip = 2;
  // Grip while sliding, from asymptoteSlip on.
  float asymptoteValue = 0.5f;
  // Multiplies every value of the curve (a worn or wet tyre below 1).
  float stiffness = 1;

  // Grip at this slip (either sign: the curve is symmetric), stiffness applied.
  float evaluate(float slip) const;

  template <class Fields>
  void fields(Fields& f) {
    f.field("extremumSlip", extremumSlip);
    f.field("extremumValue", extremumValue);
    f.field("asymptoteSlip", asymptoteSlip);
    f.field("asymptoteValue", asymptoteValue);
    f.field("stiffness", stiffness);
  }
};

}  // namespace engine
