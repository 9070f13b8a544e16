// The easing curves: ends pinned, characteristic middles, the back curve's overshoot.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using engine::tween::Ease;
using engine::tween::evaluate;

// These tests call evaluate directly, with no world or tween: first the ends and the clamping of
// every curve, then known middle values from a table, then the height and place of the back
// curve's peak. The first loop walks the enum by number, so it covers every curve only while
// OutElastic is the last enumerator and the values run on from zero.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
  for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(evaluate(e, 0), 0, 1e-6) << i;
    EXPECT_NEAR(evaluate(e, 1), 1, 1e-6) << i;
    EXPECT_NEAR(evaluate(e, -3), 0, 1e-6) << i;
    EXPECT_NEAR(evaluate(e, 7), 1, 1e-6) << i;
  }
}

struct Mid {
  Ease ease;
  float t, expected;
};

class EaseMiddle : public ::testing::TestWithParam<Mid> {};

TEST_P(EaseMiddle, MatchesTheStandardCurve) {
  EXPECT_NEAR(evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5);
}

// Worked values: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InBack mirrors OutBack, so its
// middle is 1 - 1.0876975 = -0.0876975.
INSTANTIATE_TEST_SUITE_P(Cases, EaseMiddle,
                         ::testing::Values(Mid{Ease::Linear, 0.3f, 0.3f}, Mid{Ease::InQuad, 0.5f, 0.25f},
                                           Mid{Ease::OutQuad, 0.5f, 0.75f}, Mid{Ease::InOutQuad, 0.25f, 0.125f},
                                           Mid{Ease::InOutQuad, 0.5f, 0.5f}, Mid{Ease::OutCubic, 0.5f, 0.875f},
                                           Mid{Ease::InSine, 0.5f, 0.29289322f},
                                           // 1 + 2.70158 * (-0.5)^3 + 1.70158 * 0.25
                                           Mid{Ease::OutBack, 0.5f, 1.0876975f},
                                           Mid{Ease::InBack, 0.5f, -0.0876975f}));

TEST(Ease, OutBackOvershootsByTheStandardAmountBeforeSettling) {
  float peak = 0, peakAt = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f, v = evaluate(Ease::OutBack, t);
    if (v > peak) peak = v, peakAt = t;
  }
  // With overshoot 1.70158 the curve peaks about 10% past its target.
  EXPECT_NEAR(peak, 1.1, 0.001);
  // The slope is zero where t - 1 is about -0.42, which puts the peak near t = 0.58.
  EXPECT_GT(peakAt, 0.5f);
  EXPECT_LT(peakAt, 0.7f);
}

}  // namespace
