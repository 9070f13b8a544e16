#pragma once
// Two-bone inverse kinematics, solved analytically: an arm (shoulder, elbow, hand) or a leg
// (hip, knee, foot) reaching for a goal. The middle joint bends toward a hint direction,
// so elbows and knees bend the natural way instead of wherever the numbers fall.
#include "engine/core/math.h"

namespace engine::media {

struct TwoBoneSolution {
  // Where the middle joint (elbow, knee) and the end (hand, foot) come to lie.
  Vec3 mid;
  Vec3 end;
  // False when the goal was out of reach (too far, or closer than the bones can fold):
  // the chain then points at the goal as far as it can.
  bool reached = true;
};

// `root` is fixed; `upper` and `lower` are the bone lengths; the middle joint bends
// toward `bendHint` (a direction, need not be unit length or perpendicular). A hint along
// the line to the goal falls back to any perpendicular, so the result is always finite.
TwoBoneSolution solveTwoBone(Vec3 root, float upper, float lower, Vec3 goal, Vec3 bendHint);

}  // namespace engine::media
