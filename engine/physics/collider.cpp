// Colliders join the physics while enabled on an active object and leave otherwise.
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/fields.h"

namespace engine {

// Ties colliders to the physics world and describes their geometry to it. Enabling registers a
// collider, while disabling and destroying both ask an existing physics world to drop it. Each
// concrete type fills in just the ColliderShape members its kind uses, and asksFor compares a
// fresh shape with an earlier one. The field lists at the end bind public members to names.
Rigidbody* Collider::attachedRigidbody() const {
  if (isCharacter()) return nullptr;
  // A disabled body does not stop the walk: with one on the child and an enabled one on the
  // parent, the parent's is returned.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

void Collider::onEnable() { world().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
  // findSystem: a collider leaving must not bring a physics world into being.
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeCollider(*this);
}

void Collider::onDestroy() {
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->removeCollider(*this);
}

// Compares exactly, without tolerance; center, layer and isTrigger are not part of a shape, so
// changing them goes unnoticed here.
bool Collider::asksFor(const ColliderShape& seen) const {
  const ColliderShape now = shape();
  if (now.kind != seen.kind) return false;
  switch (now.kind) {
    case ColliderShape::Kind::Box: return now.size == seen.size;
    case ColliderShape::Kind::Sphere: return now.radius == seen.radius;
    case ColliderShape::Kind::Capsule:
      return now.radius == seen.radius && now.height == seen.height && now.axis == seen.axis;
    // False even for unchanged triangles, so a caller must compare the revision to learn whether
    // they changed.
    case ColliderShape::Kind::Mesh: return false;
  }
  return false;
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = direction;
  return s;
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  // The vectors keep their addresses when refilled, so the pointers in shape() look the same and
  // this count reveals the change.
  ++revision_;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  // Borrowed, not copied: the pointers are good only while this component lives.
  s.vertices = &vertices;
  s.indices = &indices;
  s.revision = revision_;
  return s;
}

}  // namespace engine

RODADUA_COMPONENT(engine::BoxCollider, "BoxCollider") {
  f.field("isTrigger", c.isTrigger);
  f.field("center", c.center);
  f.field("layer", c.layer);
  f.field("size", c.size);
}

RODADUA_COMPONENT(engine::SphereCollider, "SphereCollider") {
  f.field("isTrigger", c.isTrigger);
  f.field("center", c.center);
  f.field("layer", c.layer);
  f.field("radius", c.radius);
}

RODADUA_COMPONENT(engine::CapsuleCollider, "CapsuleCollider") {
  f.field("isTrigger", c.isTrigger);
  f.field("center", c.center);
  f.field("layer", c.layer);
  f.field("radius", c.radius);
  f.field("height", c.height);
  f.field("direction", c.direction);  // 0 X, 1 Y, 2 Z
}

RODADUA_COMPONENT(engine::MeshCollider, "MeshCollider") {
  f.field("isTrigger", c.isTrigger);
  f.field("layer", c.layer);
  f.field("vertices", c.vertices);
  f.field("indices", c.indices);
}
