/*
 * Gathers world-space triangles and boxes, measures their common bounds and cuts a box with a
 * vertical line. Both add methods only append, so several soups can share one vertex list. The
 * mesh build sizes its voxel grid with bounds and fills box columns with verticalSpan.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool NavGeometry::addTriangles(std::span<const Vec3> newVertices, std::span<const int> newIndices) {
  // Taken before the insert: with 4 vertices already stored, index 2 of this call becomes 6.
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(newVertices.size());
  vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
  // One or two leftover indices form no triangle; they are ignored but still make the result
  // false.
  bool allGood = newIndices.size() % 3 == 0;
  for (size_t t = 0; t + 2 < newIndices.size(); t += 3) {
    int a = newIndices[t], b = newIndices[t + 1], c = newIndices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      allGood = false;
      continue;
    }
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
  return allGood;
}

void NavGeometry::addBox(Vec3 center, Quat rotation, Vec3 halfExtents, bool walkable) {
  halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  boxes.push_back({center, rotation.normalized(), halfExtents, walkable});
}

bool NavGeometry::bounds(Vec3& min, Vec3& max) const {
  if (empty()) return false;
  constexpr float kBig = std::numeric_limits<float>::max();
  min = {kBig, kBig, kBig};
  max = {-kBig, -kBig, -kBig};
  auto grow = [&](Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  };
  // Only vertices that some triangle uses: a rejected triangle must not stretch the grid.
  for (int i : indices) grow(vertices[static_cast<size_t>(i)]);
  for (const NavBox& b : boxes)
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of corner pick the signs: 5 (binary 101) gives +x, -y, +z.
      Vec3 local{(corner & 1) ? b.halfExtents.x : -b.halfExtents.x,
                 (corner & 2) ? b.halfExtents.y : -b.halfExtents.y,
                 (corner & 4) ? b.halfExtents.z : -b.halfExtents.z};
      grow(b.center + b.rotation * local);
    }
  return true;
}

bool verticalSpan(const NavBox& box, float x, float z, float& bottom, float& top, int& topAxis) {
  // In the box's own frame the vertical line is origin + t * dir; clip t against the slabs.
  Quat toLocal = box.rotation.inverse();
  // The line starts at world height 0 and runs along unit up, so t is the world height itself. An
  // upright box centred at height 2 with half height 0.5 gives 1.5 and 2.5.
  Vec3 origin = toLocal * (Vec3{x, 0, z} - box.center);
  Vec3 dir = toLocal * Vec3::up();
  float lo = -std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::max();
  topAxis = 1;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A line parallel to this pair of faces would divide by nearly zero; it either misses the box
    // or is not limited by them.
    if (std::fabs(d[axis]) < 1e-7f) {
      if (std::fabs(o[axis]) > h[axis]) return false;
      continue;
    }
    float t0 = (-h[axis] - o[axis]) / d[axis];
    float t1 = (h[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    if (t1 < hi) {
      hi = t1;
      topAxis = axis;
    }
    if (lo > hi) return false;
  }
  bottom = lo;
  top = hi;
  // Touching just an edge counts as a miss.
  return lo < hi;
}

}  // namespace engine
