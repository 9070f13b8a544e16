#pragma once
// The geometry a navigation mesh is built from: loose triangles, walkable where flat enough,
// and solid boxes (floors, tables, walls, stands) that fill the space they enclose, so
// nothing can be walked inside or under them.
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A solid oriented box.
struct NavBox {
  // Centre in world space.
  Vec3 center;
  // World orientation.
  Quat rotation;
  // Half the world size along each of the box's own axes.
  Vec3 halfExtents;
  // False marks the whole box as an obstacle: even a flat top is never walkable.
  bool walkable = true;
};

// A triangle soup plus solid boxes, all in world space.
struct NavGeometry {
  // Triangle corners; three indices per triangle.
  std::vector<Vec3> vertices;
  // Corner indices, three per triangle, counter-clockwise seen from above for floors.
  std::vector<int> indices;
  // Solid boxes.
  std::vector<NavBox> boxes;

  // Appends a triangle soup; indices refer to `vertices` of this call. Out-of-range
  // indices drop their triangle and return false.
  bool addTriangles(std::span<const Vec3> vertices, std::span<const int> indices);
  // Appends a solid box.
  void addBox(Vec3 center, Quat rotation, Vec3 halfExtents, bool walkable = true);
  // Nothing to build from.
  bool empty() const { return indices.empty() && boxes.empty(); }
  // World bounds of everything; false when empty.
  bool bounds(Vec3& min, Vec3& max) const;
};

// Where the vertical line through (x, z) enters and leaves a box; false when it misses.
// `topAxis` is the box axis (0 x, 1 y, 2 z) of the face the line leaves through.
bool verticalSpan(const NavBox& box, float x, float z, float& bottom, float& top, int& topAxis);

}  // namespace engine
