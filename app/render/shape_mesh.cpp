#include "app/render/shape_mesh.h"

#include <cmath>

namespace app::render {
namespace {

constexpr float kTau = 6.28318530717958647692f;

uint32_t addVertex(Mesh& m, float px, float py, float pz, float nx, float ny, float nz) {
  m.vertices.push_back({px, py, pz, nx, ny, nz});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A quad a-b-c-d given counter-clockwise seen from outside.
void addQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

Mesh buildBox() {
  Mesh m;
  // Each face: its normal and two in-plane axes u, v with u x v = normal, so the corners
  // (-u-v, +u-v, +u+v, -u+v) run counter-clockwise seen from outside.
  struct Face {
    float n[3], u[3], v[3];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    uint32_t idx[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      float p[3];
      for (int i = 0; i < 3; ++i) p[i] = 0.5f * (f.n[i] + su[k] * f.u[i] + sv[k] * f.v[i]);
      idx[k] = addVertex(m, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    addQuad(m, idx[0], idx[1], idx[2], idx[3]);
  }
  return m;
}

Mesh buildCylinder(int segments) {
  if (segments < 3) segments = 3;
  Mesh m;
  // Side: a ring of vertex pairs with radial normals. Angle a runs from +X toward +Z;
  // seen from outside that is clockwise in x-z, so the quad order below compensates.
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * i / segments;
    float c = std::cos(a), s = std::sin(a);
    addVertex(m, 0.5f * c, -0.5f, 0.5f * s, c, 0, s);
    addVertex(m, 0.5f * c, 0.5f, 0.5f * s, c, 0, s);
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    addQuad(m, b0, t0, t1, b1);
  }
  // Caps: fans around a centre.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? 0.5f : -0.5f, ny = cap ? 1.0f : -1.0f;
    uint32_t centre = addVertex(m, 0, y, 0, 0, ny, 0);
    uint32_t ring = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float a = kTau * i / segments;
      addVertex(m, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, ny, 0);
    }
    for (int i = 0; i < segments; ++i) {
      if (cap)
        m.indices.insert(m.indices.end(), {centre, ring + i + 1, ring + i});
      else
        m.indices.insert(m.indices.end(), {centre, ring + i, ring + i + 1});
    }
  }
  return m;
}

Mesh buildSphere(int segments, int rings) {
  if (segments < 3) segments = 3;
  if (rings < 2) rings = 2;
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    float polar = 3.14159265f * r / rings;  // 0 at the top
    float y = std::cos(polar), ringRadius = std::sin(polar);
    for (int i = 0; i <= segments; ++i) {
      float a = kTau * i / segments;
      float x = ringRadius * std::cos(a), z = ringRadius * std::sin(a);
      addVertex(m, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
    }
  }
  uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < segments; ++i) {
      uint32_t top0 = r * stride + i, top1 = top0 + 1;
      uint32_t bot0 = top0 + stride, bot1 = bot0 + 1;
      addQuad(m, bot0, top0, top1, bot1);
    }
  return m;
}

Mesh buildPlane() {
  Mesh m;
  uint32_t a = addVertex(m, -0.5f, 0, -0.5f, 0, 1, 0);
  uint32_t b = addVertex(m, -0.5f, 0, 0.5f, 0, 1, 0);
  uint32_t c = addVertex(m, 0.5f, 0, 0.5f, 0, 1, 0);
  uint32_t d = addVertex(m, 0.5f, 0, -0.5f, 0, 1, 0);
  addQuad(m, a, b, c, d);
  return m;
}

Mesh buildUnitMesh(engine::Shape::Kind kind, int segments) {
  switch (kind) {
    case engine::Shape::Kind::Box: return buildBox();
    case engine::Shape::Kind::Cylinder:
    case engine::Shape::Kind::Capsule: return buildCylinder(segments);
    case engine::Shape::Kind::Sphere: return buildSphere(segments, segments / 2);
    case engine::Shape::Kind::Plane: return buildPlane();
  }
  return buildBox();
}

}  // namespace app::render
