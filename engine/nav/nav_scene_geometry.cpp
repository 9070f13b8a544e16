/*
 * Turns scene objects into one world-space set of boxes and triangles for the mesh build.
 * collectSceneGeometry takes the source boxes first, then the colliders; staticSolid filters
 * those, and addCollider converts what passes according to its shape. Transforms are read at the
 * time of the call, so an object moved later needs another build.
 */
#include "engine/nav/nav_scene_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

bool staticSolid(const Collider& c) {
  if (c.isTrigger || c.isCharacter() || !c.enabled()) return false;
  // Walkers carry colliders of their own; they must not carve the floor they walk on.
  if (c.gameObject().getComponentInParent<NavMeshAgent>()) return false;
  // A mesh counts whatever body it is attached to; only the other shapes go on to the body test.
  if (c.shape().kind == ColliderShape::Kind::Mesh) return true;
  const Rigidbody* body = c.attachedRigidbody();
  return body == nullptr || body->isKinematic;
}

void addCollider(NavGeometry& g, const Collider& c) {
  const Transform& t = c.transform();
  const ColliderShape s = c.shape();
  const Vec3 scaleBy = t.lossyScale();
  const Vec3 centre = t.transformPoint(c.center);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      g.addBox(centre, t.rotation(), engine::scale(s.size, scaleBy) * 0.5f, true);
      break;
    case ColliderShape::Kind::Sphere: {
      // The largest axis scale sizes the whole cube: radius 0.5 under scale (1, 3, 2) gives half
      // extents of 1.5.
      float r = s.radius * std::max({std::fabs(scaleBy.x), std::fabs(scaleBy.y), std::fabs(scaleBy.z)});
      g.addBox(centre, t.rotation(), {r, r, r}, false);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const float axisScale[3] = {scaleBy.x, scaleBy.y, scaleBy.z};
      // Clamped because it indexes axisScale below.
      int axis = std::clamp(s.axis, 0, 2);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::fabs(axisScale[i]));
      float r = s.radius * across;
      // Never shorter than the radius. With radius 0.5, height 2, axis 1 and scale (1, 2, 3), r is
      // 1.5 and halfLength is max(1.5, 2) = 2.
      float halfLength = std::max(r, s.height * std::fabs(axisScale[axis]) * 0.5f);
      Vec3 half{r, r, r};
      (axis == 0 ? half.x : axis == 1 ? half.y : half.z) = halfLength;
      g.addBox(centre, t.rotation(), half, false);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.vertices || !s.indices) break;
      std::vector<Vec3> world;
      world.reserve(s.vertices->size());
      // The collider's centre shifts its mesh in local space, as it does in the physics.
      for (Vec3 v : *s.vertices) world.push_back(t.transformPoint(v + c.center));
      g.addTriangles(world, *s.indices);
      break;
    }
  }
}

}  // namespace

NavGeometry collectSceneGeometry(const World& world) {
  NavGeometry geometry;
  for (NavMeshSource* source : world.findComponents<NavMeshSource>()) {
    if (!source->enabled()) continue;
    const Transform& t = source->transform();
    Vec3 half = engine::scale(source->size, t.lossyScale()) * 0.5f;
    geometry.addBox(t.transformPoint(source->center), t.rotation(), half, source->walkable);
  }
  for (Collider* c : world.findComponents<Collider>()) {
    // Only a source on the collider's own object replaces it, and this test does not ask whether
    // that source is enabled.
    if (!staticSolid(*c) || c->gameObject().getComponent<NavMeshSource>()) continue;
    addCollider(geometry, *c);
  }
  return geometry;
}

}  // namespace engine
