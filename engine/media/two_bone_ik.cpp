#include "engine/media/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine::media {
namespace {

// A unit vector perpendicular to `dir` (unit), as close to `hint` as possible.
Vec3 perpendicular(Vec3 dir, Vec3 hint) {
  Vec3 p = hint - dir * dot(hint, dir);
  if (p.sqrLength() > 1e-10f) return p.normalized();
  // Any axis not along dir will do; pick the one least aligned with it.
  Vec3 axis = std::fabs(dir.y) < 0.9f ? Vec3::up() : Vec3::forward();
  return (axis - dir * dot(axis, dir)).normalized();
}

}  // namespace

TwoBoneSolution solveTwoBone(Vec3 root, float upper, float lower, Vec3 goal, Vec3 bendHint) {
  upper = std::max(upper, 1e-4f);
  lower = std::max(lower, 1e-4f);
  TwoBoneSolution out;
  Vec3 toGoal = goal - root;
  float d = toGoal.length();
  Vec3 dir = d > 1e-6f ? toGoal / d : perpendicular(Vec3::down(), Vec3::forward());
  // Keep a sliver of bend at full stretch and at full fold: a straight chain has no
  // defined bend plane from one frame to the next.
  const float longest = (upper + lower) * 0.9999f;
  const float shortest = std::fabs(upper - lower) * 1.0001f + 1e-5f;
  if (d > longest || d < shortest) out.reached = false;
  d = std::clamp(d, shortest, longest);
  // Law of cosines at the root.
  float cosRoot = std::clamp((upper * upper + d * d - lower * lower) / (2 * upper * d), -1.0f, 1.0f);
  float sinRoot = std::sqrt(std::max(0.0f, 1 - cosRoot * cosRoot));
  Vec3 bend = perpendicular(dir, bendHint);
  out.mid = root + dir * (upper * cosRoot) + bend * (upper * sinRoot);
  out.end = root + dir * d;
  return out;
}

}  // namespace engine::media
