#pragma once
// Unit solids for the shape kinds, built once on the CPU: box, cylinder and sphere fill
// -0.5..0.5 (diameter 1, height 1), the plane is a 1x1 square at y = 0 facing +Y.
// Triangles wind counter-clockwise seen from outside in the world's own coordinates.
#include <cstdint>
#include <vector>

#include "engine/core/shape.h"

namespace app::render {

// One vertex: position and outward normal.
struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
};

// Indexed triangles.
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// The unit solid for a kind. A capsule is drawn as a cylinder and two spheres, so its kind
// yields the cylinder body.
Mesh buildUnitMesh(engine::Shape::Kind kind, int segments = 24);

Mesh buildBox();
Mesh buildCylinder(int segments);
Mesh buildSphere(int segments, int rings);
Mesh buildPlane();

}  // namespace app::render
