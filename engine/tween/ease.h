#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the back and
// elastic curves pass beyond the ends on the way).
namespace engine::tween {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// The overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased value of progress t (clamped to 0..1 first).
float evaluate(Ease ease, float t);

}  // namespace engine::tween
