#pragma once
// The collider shapes a level designer puts on objects: box, sphere, capsule and static
// triangle mesh.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace engine {

// A box of `size` (full extents) around `center`.
class BoxCollider final : public Behaviour<BoxCollider, Collider> {
 public:
  Vec3 size = Vec3::one();
  ColliderShape shape() const override;
  bool asksFor(const ColliderShape& seen) const override {
    return seen.kind == ColliderShape::Kind::Box && seen.size == size;
  }
};

// A sphere of `radius` around `center`; scaled by the largest scale axis.
class SphereCollider final : public Behaviour<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override;
};

// A capsule of `radius` and end-to-end `height` along `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider final : public Behaviour<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ColliderShape shape() const override;
};

// A triangle mesh for floors and tracks. It never moves with a rigid body: under one it
// stays where its object is, like a static collider. Change the triangles with setMesh.
class MeshCollider final : public Behaviour<MeshCollider, Collider> {
 public:
  // Vertices in local units.
  std::vector<Vec3> vertices;
  // Three vertex indices a triangle.
  std::vector<int> indices;

  // Replaces the triangles; the physics rebuilds them before the next step or query.
  void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
  ColliderShape shape() const override;

 private:
  int revision_ = 0;
};

}  // namespace engine
