// The physics world's registry and step: colliders and bodies join when enabled and leave
// when disabled; before each step everything is brought to its object's pose.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_internal.h"

namespace engine {
namespace physics_detail {

// Gives the broadphase groups that a group may pair with. The table is symmetric, since PairFilter
// asks both sides: an entry added to one row has no effect until the opposite row has it too. Two
// kinematic bodies never pair, and an unknown group pairs with nothing.
int maskFor(int group) {
  switch (group) {
    case kStaticGroup: return kDynamicGroup | kBodyTriggerGroup;
    case kDynamicGroup:
      return kStaticGroup | kDynamicGroup | kKinematicGroup | kCharacterGroup | kTriggerGroup |
             kBodyTriggerGroup;
    case kKinematicGroup: return kDynamicGroup | kTriggerGroup | kBodyTriggerGroup;
    case kCharacterGroup: return kDynamicGroup;
    case kTriggerGroup: return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
    case kBodyTriggerGroup:
      return kStaticGroup | kDynamicGroup | kKinematicGroup | kTriggerGroup | kBodyTriggerGroup;
    default: return 0;
  }
}

namespace {
// Yields an address used only as an identity. A body and its trigger colliders share the BodySlot
// address, while a collider without a body stands for itself, so comparing two owners tells
// whether both proxies belong to one body.
const void* ownerOf(const btBroadphaseProxy* p) {
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == kBodySlot) return o->getUserPointer();
  auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
  return s->body ? static_cast<const void*>(s->body) : static_cast<const void*>(s);
}

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Compares origins and basis rows by squared distance, each within 1e-5. An exact comparison would
// see rounding noise as a move.
bool samePose(const btTransform& a, const btTransform& b) {
  constexpr btScalar kTolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
  for (int i = 0; i < 3; ++i)
    if ((a.getBasis()[i] - b.getBasis()[i]).length2() > kTolerance * kTolerance) return false;
  return true;
}

// An angular velocity with its part about the body's own forward axis taken out, when the
// body locks that roll.
btVector3 withoutLockedRoll(const Rigidbody& r, const btRigidBody& body, btVector3 w) {
  if (!(r.constraints & RigidbodyConstraints::FreezeLocalRotationZ)) return w;
  // Column 2 of the basis is the body's local z axis in world space, of unit length, so
  // subtracting f * dot(w, f) removes exactly that part: with f = (0, 0, 1), w = (1, 2, 3) becomes
  // (1, 2, 0).
  btVector3 f = body.getWorldTransform().getBasis().getColumn(2);
  return w - f * w.dot(f);
}
}  // namespace

// Both sides must accept each other's group, and the owners must differ. Without the owner test a
// body would keep touching its own trigger colliders, which are separate Bullet objects moving
// along with it.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  return ownerOf(p0) != ownerOf(p1);
}

Impl::Impl(World& w) : world(w) {
  // Contact pairs are capped from the first step, so a pile of bodies in one spot never
  // floods the first step either.
  installContactCap(dispatcher);
  dynamics.setGravity(toBt(gravity));
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Static colliders sleep and are refreshed by hand when they move.
  dynamics.setForceUpdateAllAabbs(false);
  // A moving object's bounds in the broadphase tree reach a quarter of its half-size ahead
  // along its motion (5 cm all round only, without): a shopper walking through the shop
  // refits its place in the tree, and tests it against the tree, about a third as often.
  // Bounds that overlap only make a pair the narrow phase then looks at.
  broadphase.setVelocityPrediction(0.25f);
}

// Takes objects out of the Bullet world before the slots that own them are freed. A component may
// already be gone by now, so its back pointer is cleared only while its life token says it is
// alive.
Impl::~Impl() {
  for (auto& w : wheels)
    if (w->life->alive) w->wheel->slot_.value = nullptr;
  for (auto& b : bodies) {
    if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    if (b->life->alive) b->rb->slot_.value = nullptr;
  }
  for (auto& s : colliders) {
    if (s->inWorld) dynamics.removeCollisionObject(s->object.get());
    if (s->life->alive) s->collider->slot_.value = nullptr;
  }
}

// --- registry ---

void Impl::addCollider(Collider& c) {
  if (slotOf(c)) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->life = c.lifeToken();
  slot->order = c.creationOrder();
  // The component keeps a raw pointer to its slot. The slot lives on the heap behind a unique_ptr,
  // so the pointer stays good when the vector grows or other slots are erased.
  c.slot_.value = slot.get();
  ColliderSlot& s = *slot;
  colliders.push_back(std::move(slot));
  if (c.isCharacter()) controllers.push_back(&s);
  syncCollider(s);
}

// The order matters: the body's compound must let go of this collider's shape, and the world of
// its object, before erasing the slot destroys both. A collider that was never added is ignored.
void Impl::removeCollider(Collider& c) {
  ColliderSlot* s = slotOf(c);
  if (!s) return;
  if (s->compoundChild) detachFromBody(*s);
  removeObject(*s);
  c.slot_.value = nullptr;
  std::erase(controllers, s);
  colliders.erase(std::find_if(colliders.begin(), colliders.end(),
                               [&](const auto& p) { return p.get() == s; }));
}

void Impl::addBody(Rigidbody& r) {
  if (slotOf(r)) return;
  auto slot = std::make_unique<BodySlot>();
  slot->rb = &r;
  slot->life = r.lifeToken();
  // Stands in as the shape while no collider belongs to the body, because a Bullet body needs one;
  // rebuildBody also parks the body on it while swapping compounds.
  slot->placeholder = std::make_unique<btSphereShape>(0.01f);
  slot->sharesObject = r.gameObject().getComponents<Rigidbody>().size() > 1;
  r.slot_.value = slot.get();
  bodyByObject[&r.gameObject()] = slot.get();
  // Raising the revision makes unchangedSinceSeen fail for every collider, so the sync below has
  // those on this object and its descendants look for their body again and join this one.
  ++bodyRevision;
  bodies.push_back(std::move(slot));
  syncScene();
}

// Works in three stages: cut the links from colliders to the body, remove and free the body, then
// sync the orphans. Syncing them earlier would let bodyFor find the body again through
// bodyByObject. Afterwards an orphan joins a body further up the hierarchy, or becomes static or a
// plain trigger.
void Impl::removeBody(Rigidbody& r) {
  BodySlot* b = slotOf(r);
  if (!b) return;
  std::vector<ColliderSlot*> orphans;
  for (auto& s : colliders)
    if (s->body == b) orphans.push_back(s.get());
  for (ColliderSlot* s : orphans) {
    if (s->compoundChild) removeObject(*s);
    s->body = nullptr;
    s->compoundChild = false;
  }
  if (b->inWorld) {
    wakeNear(*b->body);
    dynamics.removeRigidBody(b->body.get());
  }
  auto it = bodyByObject.find(&r.gameObject());
  // With two bodies on one object the map holds the one added last, so the entry is erased only
  // when it is really this body's.
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  r.slot_.value = nullptr;
  ++bodyRevision;
  forgetSleeper(b->body.get());
  bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                            [&](const auto& p) { return p.get() == b; }));
  // The colliders stay where their objects are, now without a body.
  for (ColliderSlot* s : orphans) syncCollider(*s);
}

// Clears the slot's links first, then drops it from the children and rebuilds the compound. On
// return the collider has neither body nor standalone object; the caller decides what becomes of
// it.
void Impl::detachFromBody(ColliderSlot& s) {
  BodySlot* b = s.body;
  s.compoundChild = false;
  s.body = nullptr;
  if (!b) return;
  b->children.erase(std::remove(b->children.begin(), b->children.end(), &s), b->children.end());
  // The compound still points at this collider's shape: rebuild before the shape can go.
  rebuildBody(*b);
}

// Neighbours are woken while the object is still in place, so that a body resting on it starts to
// fall instead of sleeping in mid-air. The Bullet object itself is kept, and addObject uses it
// again.
void Impl::removeObject(ColliderSlot& s) {
  if (s.inWorld) {
    wakeNear(*s.object);
    forgetSleeper(s.object.get());
    dynamics.removeCollisionObject(s.object.get());
  }
  s.inWorld = false;
}

void Impl::addObject(ColliderSlot& s, int group) {
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setUserIndex(kColliderSlot);
  o.setUserPointer(&s);
  int flags = 0;
  // Controllers and triggers on bodies change place often, so they are kinematic and never
  // deactivate. Everything else added here is static and put to sleep, which spares it the
  // per-step bounds refresh.
  bool moving = group == kCharacterGroup || group == kBodyTriggerGroup;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (group == kTriggerGroup || group == kBodyTriggerGroup)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setWorldTransform(s.pose);
  o.setInterpolationWorldTransform(s.pose);
  dynamics.addCollisionObject(&o, group, maskFor(group));
  // Each entry into the world gets a fresh stamp, so an object that was taken out and added again
  // can be told from its earlier stay.
  s.stamp = ++lastStamp;
  s.group = group;
  s.inWorld = true;
  wakeNear(o);
}

// Walks from the collider's own object up through its parents and takes the first body found, so
// the nearest body wins where bodies are nested.
BodySlot* Impl::bodyFor(const Collider& c) const {
  if (bodyByObject.empty()) return nullptr;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    auto it = bodyByObject.find(o);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// --- geometry ---

ShapeKey Impl::shapeKeyOf(const Collider& c) const {
  // Reduces a collider to the scaled dimensions its Bullet shape depends on; equal keys mean the
  // built shape can stay. Absolute scales keep mirrored objects from giving negative sizes. A box
  // of size (2, 1, 4) at scale (1, -2, 0.5) gives half extents (1, 1, 1).
  ColliderShape sh = c.shape();
  Vec3 s = absVec(c.transform().lossyScale());
  ShapeKey k;
  k.kind = static_cast<int>(sh.kind);
  switch (sh.kind) {
    case ColliderShape::Kind::Box: k.a = absVec(scale(sh.size, s)) * 0.5f; break;
    case ColliderShape::Kind::Sphere:
      // A sphere cannot stretch, so the largest scale axis counts: radius 0.5 at scale (1, 3, 2)
      // gives 1.5.
      k.a = {std::fabs(sh.radius) * std::max({s.x, s.y, s.z}), 0, 0};
      break;
    case ColliderShape::Kind::Capsule: {
      // The height scales along the capsule's axis and the radius by the larger of the other two.
      // Radius 0.5 and height 2 on axis 1 at scale (1, 3, 2) become radius 1 and height 6. The
      // axis travels in the third component, where buildShape reads it.
      int axis = std::clamp(sh.axis, 0, 2);
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      k.a = {std::fabs(sh.radius) * across, std::fabs(sh.height) * along, static_cast<float>(axis)};
      break;
    }
    case ColliderShape::Kind::Mesh:
      k.a = s;
      k.revision = sh.revision;
      // Folds both counts into one number, so that a change in either shows: 4 vertices and 6
      // indices give 4 * 1000003 + 6 = 4000018. Edits that keep both counts show only through the
      // revision.
      k.count = (sh.vertices ? sh.vertices->size() : 0) * 1000003u + (sh.indices ? sh.indices->size() : 0);
      break;
  }
  return k;
}

// Builds the shape for a key and stores it in the slot. A failure leaves the shape null but still
// records the key, which lets syncColliderNow skip further attempts until the key changes. Sizes
// are held at 1e-4 or more, so a zero scale still gives a usable shape.
bool Impl::buildShape(ColliderSlot& s, const ShapeKey& key) {
  constexpr float kMin = 1e-4f;
  ColliderShape sh = s.collider->shape();
  std::unique_ptr<btCollisionShape> built;
  switch (sh.kind) {
    case ColliderShape::Kind::Box:
      built = std::make_unique<btBoxShape>(btVector3(std::max(key.a.x, kMin), std::max(key.a.y, kMin),
                                                     std::max(key.a.z, kMin)));
      break;
    case ColliderShape::Kind::Sphere:
      built = std::make_unique<btSphereShape>(std::max(key.a.x, kMin));
      break;
    case ColliderShape::Kind::Capsule: {
      float r = std::max(key.a.x, kMin);
      // Bullet wants the length of the cylinder without the two caps: height 6 with radius 1 gives
      // 4. A height below twice the radius gives 0, which is a sphere.
      float cyl = std::max(0.0f, key.a.y - 2 * r);
      int axis = static_cast<int>(key.a.z);
      if (axis == 0) built = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2) built = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else built = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const auto* verts = sh.vertices;
      const auto* idx = sh.indices;
      std::string problem;
      // No triangles yet is not a fault: the collider waits for setMesh.
      if (!verts || !idx || idx->empty()) {
        s.shapeFailed = true;
        s.key = key;
        s.shape.reset();
        return false;
      }
      // Bullet reads vertices through these indices without checking them, so one bad index would
      // read outside the array. The whole mesh is refused at the first problem.
      if (idx->size() % 3 != 0) problem = "its index count is not a multiple of 3";
      else
        for (int i : *idx)
          if (i < 0 || static_cast<size_t>(i) >= verts->size()) {
            problem = "index " + std::to_string(i) + " is outside its " +
                      std::to_string(verts->size()) + " vertices";
            break;
          }
      if (!problem.empty()) {
        // The sync can come back with the same broken mesh, so the error is logged only when the
        // failure is new or the key differs from the one last refused.
        if (!s.shapeFailed || !(s.key == key))
          log::error("MeshCollider on \"" + s.collider->gameObject().path() + "\" is left out: " + problem + ".");
        s.shapeFailed = true;
        s.key = key;
        s.shape.reset();
        return false;
      }
      // Bullet keeps pointers into the vertex and index arrays rather than copies. The slot
      // therefore holds its own, with the scale already applied, and they must stay in place as
      // long as the shape is used.
      s.meshVertices.clear();
      for (Vec3 v : *verts) {
        Vec3 p = scale(key.a, v);
        s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
      }
      s.meshIndices = *idx;
      btIndexedMesh mesh;
      mesh.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
      mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
      mesh.m_triangleIndexStride = 3 * sizeof(int);
      mesh.m_numVertices = static_cast<int>(verts->size());
      mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
      mesh.m_vertexStride = 3 * sizeof(btScalar);
      mesh.m_indexType = PHY_INTEGER;
      mesh.m_vertexType = PHY_FLOAT;
      auto array = std::make_unique<btTriangleIndexVertexArray>();
      array->addIndexedMesh(mesh, PHY_INTEGER);
      built = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
      // The old shape goes first: it may still read the old arrays.
      s.shape = std::move(built);
      s.meshArray = std::move(array);
      s.key = key;
      s.shapeFailed = false;
      return true;
    }
  }
  s.shape = std::move(built);
  s.key = key;
  s.shapeFailed = false;
  return true;
}

// The pose holds only position and rotation. Scale enters through transformPoint for the centre
// and through the shape key for the size, so it must not be applied here again.
btTransform Impl::colliderPose(const Collider& c) const {
  const Transform& t = c.transform();
  Vec3 origin = t.transformPoint(c.center);
  // The controller's capsule stays upright whatever its object's rotation.
  if (c.isCharacter()) return toBt(origin, Quat::identity());
  return toBt(origin, t.rotation());
}

// Bullet places a body's origin at its centre of mass, so the object's position is shifted by the
// rotated offset: an unrotated object at (0, 1, 0) with centre of mass (0, -0.5, 0) gives (0, 0.5,
// 0). writeBack undoes this shift.
btTransform Impl::bodyPoseFromObject(const BodySlot& b) const {
  const Transform& t = b.rb->transform();
  Quat q = t.rotation();
  return toBt(t.position() + q * b.rb->centerOfMass, q);
}

// --- sync ---

bool Impl::shapeUnchanged(const ColliderSlot& s) const {
  // Triangles edited in place without setMesh still show in the key's counts.
  if (s.seenShape.kind == ColliderShape::Kind::Mesh) return shapeKeyOf(*s.collider) == s.key;
  return s.collider->asksFor(s.seenShape);
}

// Tells whether a sync would find nothing to do, with the cheap comparisons first and the shape
// last. A changed world transform still counts as unchanged when the collider was merely carried
// along by its body.
bool Impl::unchangedSinceSeen(const ColliderSlot& s) const {
  if (!s.seen || s.seenBodies != bodyRevision) return false;
  const Collider& c = *s.collider;
  if (c.isTrigger != s.seenTrigger || !(c.center == s.seenCenter)) return false;
  if (s.compoundChild && !(s.body->com == s.seenCom)) return false;
  return (!c.transform().changedSince(s.seenWorld) || movedWithBody(s)) && shapeUnchanged(s);
}

// A compound child's local pose stays valid while its transform relative to the body is the same.
// The scale is compared as well because it is baked into the shape, not into the pose.
bool Impl::movedWithBody(const ColliderSlot& s) const {
  if (!s.compoundChild) return false;
  const Transform& t = s.collider->transform();
  return t.versionRelativeTo(s.body->rb->transform()) == s.seenRelative && t.lossyScale() == s.seenScale;
}

void Impl::syncChanged(ColliderSlot& s) {
  Collider& c = *s.collider;
  const Transform& t = c.transform();
  // The sync must run before the fields below are recorded: it still reads the previous seen
  // values to decide what changed, and it may give the collider another body.
  syncColliderNow(s);
  s.seenShape = c.shape();
  s.seen = true;
  s.seenWorld = t.worldVersion();
  s.seenScale = t.lossyScale();
  s.seenBodies = bodyRevision;
  s.seenCenter = c.center;
  s.seenTrigger = c.isTrigger;
  s.seenCom = s.body ? s.body->com : Vec3{};
}

// Settles three things in order: which body the collider belongs to and in what role, then its
// shape, then its pose. A solid collider of a body becomes a child of the compound and has no
// object of its own; all others get a standalone object.
void Impl::syncColliderNow(ColliderSlot& s) {
  Collider& c = *s.collider;
  bool mesh = c.shape().kind == ColliderShape::Kind::Mesh;
  // Controllers and mesh colliders never join a body, even when placed under one; they stay
  // standalone objects.
  BodySlot* want = (c.isCharacter() || mesh) ? nullptr : bodyFor(c);
  bool wantChild = want && !c.isTrigger;
  int group = c.isCharacter() ? kCharacterGroup
              : c.isTrigger   ? (want ? kBodyTriggerGroup : kTriggerGroup)
                              : kStaticGroup;

  if (s.body != want || s.compoundChild != wantChild) {
    s.seen = false;  // another body (or none): nothing seen before holds
    if (s.compoundChild) detachFromBody(s);
    removeObject(s);
    s.body = want;
    s.compoundChild = wantChild;
    if (wantChild) {
      want->children.push_back(&s);
      want->dirty = true;
    }
  }

  ShapeKey key = shapeKeyOf(c);
  bool shapeChanged = false;
  if (!s.shape || !(key == s.key)) {
    // The same key has already failed, so another attempt would fail too. A new key, such as after
    // new triangles, gets past this line.
    if (s.shapeFailed && key == s.key) return;
    if (s.compoundChild) {
      // Swap the shape only once the compound no longer holds the old one.
      s.body->dirty = true;
      // Releasing the old shape keeps buildShape from destroying it while the compound still
      // points at it. It is deleted once rebuildBody has installed a compound made from the new
      // one.
      btCollisionShape* old = s.shape.release();
      bool ok = buildShape(s, key);
      rebuildBody(*s.body);
      delete old;
      if (!ok) detachFromBody(s);
      return;
    }
    removeObject(s);
    if (!buildShape(s, key)) return;
    shapeChanged = true;
  }

  if (s.compoundChild) {
    // The body moving leaves the shape where it is in the body's frame.
    const uint64_t relative = c.transform().versionRelativeTo(s.body->rb->transform());
    if (s.seen && relative == s.seenRelative && c.center == s.seenCenter && s.body->com == s.seenCom) return;
    s.seenRelative = relative;
    btTransform local = bodyPoseFromObject(*s.body).inverse() * colliderPose(c);
    // Recomputed from a moving body's pose, the same local pose comes out a few ulps off
    // each step; only a real move of the collider rebuilds the body.
    if (!samePose(local, s.localPose)) {
      s.localPose = local;
      s.body->dirty = true;
    }
    return;
  }

  btTransform pose = colliderPose(c);
  bool moved = !s.poseValid || !(pose == s.pose);
  s.pose = pose;
  s.poseValid = true;
  // Bullet takes the group and mask when an object is added, so a change of group means removing
  // and adding it again. A mere move takes the cheaper branch below.
  if (!s.inWorld || s.group != group || shapeChanged) {
    removeObject(s);
    addObject(s, group);
  } else if (moved) {
    // Wakes sleepers around the old place, which may lose their support, and again after the move
    // around the new place, where they may now be touched.
    wakeNear(*s.object);
    s.object->setWorldTransform(pose);
    dynamics.updateSingleAabb(s.object.get());
    wakeNear(*s.object);
    // A trigger moved on its resting body is tested where it went.
    if (group == kBodyTriggerGroup) s.object->forceActivationState(DISABLE_DEACTIVATION);
  }
}

// Applies mass, kinematic state, shape and pose with the body out of the world, then adds it
// again, because Bullet sorts a body by these when it is added. The body must exist and its
// compound be current, which rebuildBody sees to.
void Impl::configureBody(BodySlot& b) {
  Rigidbody& r = *b.rb;
  btRigidBody& body = *b.body;
  if (b.inWorld) {
    wakeNear(body);
    dynamics.removeRigidBody(&body);
  }
  b.kinematic = r.isKinematic;
  // Bullet treats mass 0 as immovable, so a dynamic body keeps at least 1e-4. syncBody applies the
  // same floor when comparing; otherwise a body with mass 0 would be configured anew at each sync.
  b.mass = std::max(r.mass, 1e-4f);
  b.com = r.centerOfMass;
  bool empty = b.children.empty();
  body.setCollisionShape(empty ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get());
  body.setUserIndex(kBodySlot);
  body.setUserPointer(&b);
  // Keeps Bullet from giving the body the world's gravity, since syncBody sets gravity for each
  // body according to useGravity.
  int flags = body.getCollisionFlags() | BT_DISABLE_WORLD_GRAVITY;
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (empty) {
      // With no shape to compute inertia from, this takes that of a solid sphere of radius 0.5,
      // 2/5 * m * r²: mass 10 gives 1. The tiny placeholder would give almost none, and the
      // slightest torque would spin the body wildly.
      float i = 0.4f * b.mass * 0.25f;
      inertia.setValue(i, i, i);
    } else {
      b.compound->calculateLocalInertia(b.mass, inertia);
    }
    body.setMassProps(b.mass, inertia);
  }
  // Bullet's own damping stays off because applyBodyInputs applies the drag.
  body.setDamping(0, 0);
  allowSleep(b);
  btTransform pose = bodyPoseFromObject(b);
  body.setCenterOfMassTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setLinearVelocity(toBt(r.velocity));
    body.setAngularVelocity(toBt(r.angularVelocity));
  }
  // A body without colliders gets group and mask 0: it pairs with nothing but still moves under
  // forces and gravity.
  int group = empty ? 0 : (b.kinematic ? kKinematicGroup : kDynamicGroup);
  dynamics.addRigidBody(&body, group, empty ? 0 : maskFor(group));
  b.stamp = ++lastStamp;
  b.inWorld = true;
  b.written = false;
}

// Makes a fresh compound from the children, with local poses taken from the objects' current
// transforms. Child i of the compound must be children[i], because colliderAt turns Bullet's child
// index into a collider that way; hence shapeless children are dropped from the list too.
void Impl::rebuildBody(BodySlot& b) {
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  btTransform frame = bodyPoseFromObject(b).inverse();
  for (ColliderSlot* child : b.children) {
    if (!child->shape) continue;
    child->localPose = frame * colliderPose(*child->collider);
    compound->addChildShape(child->localPose, child->shape.get());
  }
  // Children without a usable shape stay out of the index map too.
  b.children.erase(std::remove_if(b.children.begin(), b.children.end(),
                                  [](ColliderSlot* c) { return !c->shape; }),
                   b.children.end());
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.placeholder.get());
    b.body = std::make_unique<btRigidBody>(info);
  }
  if (b.inWorld) {
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  // Assigning the new compound on the next line destroys the old one, so the body is moved to the
  // placeholder first and never points at a freed shape.
  b.body->setCollisionShape(b.placeholder.get());
  b.compound = std::move(compound);
  b.dirty = false;
  configureBody(b);
}

// Brings the Bullet body in line with its component: structure first, then the axis locks and
// gravity, then pose and velocity. For a dynamic body, pose and velocity are compared with what
// writeBack last stored, so only values changed by other code since then override the simulation.
void Impl::syncBody(BodySlot& b, bool boundsLeftToStep) {
  Rigidbody& r = *b.rb;
  if (b.dirty || !b.body) {
    rebuildBody(b);
  } else if (r.isKinematic != b.kinematic || std::max(r.mass, 1e-4f) != b.mass || !(r.centerOfMass == b.com)) {
    // A new centre of mass moves the compound's children as well.
    if (!(r.centerOfMass == b.com)) rebuildBody(b);
    else configureBody(b);
  }
  btRigidBody& body = *b.body;
  int k = r.constraints;
  body.setLinearFactor(btVector3((k & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 (k & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 (k & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((k & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  (k & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  (k & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  body.setGravity(r.useGravity && !b.kinematic ? toBt(gravity) : btVector3(0, 0, 0));
  if (k != b.seenConstraints || r.useGravity != b.seenUseGravity) {
    wake(b);
    b.seenConstraints = k;
    b.seenUseGravity = r.useGravity;
  }

  Vec3 p = r.transform().position();
  Quat q = r.transform().rotation();
  if (b.kinematic) {
    btTransform pose = bodyPoseFromObject(b);
    if (!(pose == body.getWorldTransform())) {
      wake(b);
      wakeNear(body);
      body.setWorldTransform(pose);
      boundsMoved(body, boundsLeftToStep);
    }
  } else {
    // Code that moved the object itself teleports the body there.
    if (!b.written || !(p == b.writtenPosition) || !(q == b.writtenRotation)) {
      wake(b);
      body.setCenterOfMassTransform(bodyPoseFromObject(b));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      if (!boundsLeftToStep) dynamics.updateSingleAabb(&body);
      b.writtenPosition = p;
      b.writtenRotation = q;
      b.written = true;
    }
    // A velocity that differs from the last written one was set by code, so it goes to Bullet and
    // wakes the body. An equal one is left alone, which lets a resting body stay asleep.
    if (!(r.velocity == b.writtenVelocity) || !(r.angularVelocity == b.writtenAngular)) wake(b);
    if (!(r.velocity == b.writtenVelocity)) body.setLinearVelocity(toBt(r.velocity));
    if (!(r.angularVelocity == b.writtenAngular)) body.setAngularVelocity(toBt(r.angularVelocity));
    b.writtenVelocity = r.velocity;
    b.writtenAngular = r.angularVelocity;
  }
}

// Feeds the requests gathered since the last step into Bullet. A dynamic body uses up a requested
// pose here; a kinematic one keeps it pending until writeBack puts it on the transform.
void Impl::applyBodyInputs(BodySlot& b, float dt) {
  Rigidbody& r = *b.rb;
  auto& pd = r.pending_.value;
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    if (pd.hasPosition || pd.hasRotation) {
      Vec3 p = pd.hasPosition ? pd.position : r.transform().position();
      Quat q = pd.hasRotation ? pd.rotation.normalized() : r.transform().rotation();
      // Only the world transform changes. The interpolation transform still holds the previous
      // pose, and Bullet derives a kinematic body's velocity from the difference, so that it can
      // push and carry others.
      body.setWorldTransform(toBt(p + q * r.centerOfMass, q));
      wake(b);
      if (!sleepers.empty()) {
        // Bullet moves its bounds in the step; a sleeper there must be awake for it.
        wakeNear(body);
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
        wakeNear(lo, hi);
      }
    }
  } else {
    const bool pushed = pd.hasPosition || pd.hasRotation || !(pd.force == Vec3{}) || !(pd.torque == Vec3{}) ||
                        !(pd.angularAcceleration == Vec3{}) || !(pd.deltaVelocity == Vec3{}) ||
                        !(pd.deltaAngular == Vec3{}) || !(pd.torqueImpulse == Vec3{});
    if (pushed) wake(b);
    if (pd.hasPosition || pd.hasRotation) {
      const btTransform& cur = body.getWorldTransform();
      Quat q = pd.hasRotation ? pd.rotation.normalized() : toQuat(cur.getRotation());
      // When only a rotation was asked for, the object's own position is recovered from the centre
      // of mass, so the object turns about its origin and not about the centre of mass.
      Vec3 p = pd.hasPosition ? pd.position : toVec(cur.getOrigin()) - toQuat(cur.getRotation()) * r.centerOfMass;
      body.setCenterOfMassTransform(toBt(p + q * r.centerOfMass, q));
      pd.hasPosition = pd.hasRotation = false;
    }
    btVector3 v = body.getLinearVelocity() + toBt(pd.deltaVelocity);
    btVector3 w = body.getAngularVelocity() + toBt(pd.deltaAngular + pd.angularAcceleration * dt);
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // speed 10 with drag 2 and dt 0.02 becomes 10 / 1.04, about 9.62. Forces are added afterwards
    // and so escape this step's drag.
    v *= 1.0f / (1.0f + std::max(0.0f, r.drag) * dt);
    w *= 1.0f / (1.0f + std::max(0.0f, r.angularDrag) * dt);
    w = withoutLockedRoll(r, body, w);
    body.setLinearVelocity(v * body.getLinearFactor());
    body.setAngularVelocity(w * body.getAngularFactor());
    body.applyCentralForce(toBt(pd.force));
    body.applyTorque(toBt(pd.torque));
    body.applyTorqueImpulse(toBt(pd.torqueImpulse));
  }
  // Cleared for kinematic bodies too, so forces given to one are dropped and do not burst out when
  // it turns dynamic.
  pd.force = pd.torque = pd.angularAcceleration = Vec3{};
  pd.deltaVelocity = pd.deltaAngular = pd.torqueImpulse = Vec3{};
}

// Must run after the wheels have added their forces and before Bullet integrates them.
void Impl::lockRollTorque(BodySlot& b) {
  if (!b.body || b.kinematic || !(b.rb->constraints & RigidbodyConstraints::FreezeLocalRotationZ)) return;
  // Forces gathered for the step (wheels push below the centre of mass) would roll the
  // body within the step, before its angular velocity can be taken in hand.
  btRigidBody& body = *b.body;
  btVector3 f = body.getWorldTransform().getBasis().getColumn(2);
  btVector3 force = body.getTotalForce(), torque = body.getTotalTorque();
  // Clearing drops force and torque together, so both are put back, the torque without its part
  // about the forward axis. Bullet multiplies them by the axis factors again, which changes
  // nothing as these are 0 or 1.
  body.clearForces();
  body.applyCentralForce(force);
  body.applyTorque(torque - f * torque.dot(f));
}

void Impl::writeBack(BodySlot& b) {
  Rigidbody& r = *b.rb;
  btRigidBody& body = *b.body;
  auto& pd = r.pending_.value;
  Transform& t = r.transform();
  if (b.kinematic) {
    if (pd.hasPosition) t.setPosition(pd.position);
    if (pd.hasRotation) t.setRotation(pd.rotation);
    pd.hasPosition = pd.hasRotation = false;
  } else {
    // The step's contacts and wheel forces may have rolled a body whose roll is locked.
    body.setAngularVelocity(withoutLockedRoll(r, body, body.getAngularVelocity()));
    const btTransform& w = body.getWorldTransform();
    Quat q = toQuat(w.getRotation()).normalized();
    t.setRotation(q);
    t.setPosition(toVec(w.getOrigin()) - q * r.centerOfMass);
    // Read back from the transform and not from the computed values: setting a world pose under a
    // parent can round it, and syncBody compares exactly, so the difference would pass for a
    // teleport.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    b.written = true;
  }
  r.velocity = toVec(body.getLinearVelocity());
  r.angularVelocity = toVec(body.getAngularVelocity());
  b.writtenVelocity = r.velocity;
  b.writtenAngular = r.angularVelocity;
}

// Colliders go first because they mark bodies dirty as they join, move or change; each body is
// then rebuilt once for all those marks.
void Impl::syncScene(bool boundsLeftToStep) {
  for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
  for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i], boundsLeftToStep);
}

// When the step will refresh the bounds itself, the tree is left alone, but sleepers at the new
// place must still be woken; their surroundings are then found from freshly computed bounds.
void Impl::boundsMoved(btRigidBody& body, bool boundsLeftToStep) {
  if (!boundsLeftToStep) {
    dynamics.updateSingleAabb(&body);
    wakeNear(body);
  } else if (!sleepers.empty()) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    wakeNear(lo, hi);
  }
}

// Syncs at most once per frame. fixedStep and syncTransforms record the frame as well, so a query
// after either does not sync again; objects moved later in that frame are seen only after
// syncTransforms or the next step.
void Impl::ensureSynced() {
  long long frame = world.time().frameCount;
  if (syncedFrame == frame) return;
  syncScene();
  syncedFrame = frame;
}

// Turns a Bullet hit into the collider behind it. For a body the child index picks the entry;
// without a valid index the answer is clear only when there is a single child, and otherwise it is
// null.
ColliderSlot* Impl::colliderAt(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderSlot) return static_cast<ColliderSlot*>(o->getUserPointer());
  if (o->getUserIndex() != kBodySlot) return nullptr;
  auto* b = static_cast<BodySlot*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size()) return b->children[childIndex];
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

bool Impl::passes(const ColliderSlot& s, const QueryFilter& f) const {
  const Collider& c = *s.collider;
  if (!s.life->alive) return false;
  if (c.isTrigger && !f.hitTriggers) return false;
  // The range is checked before the shift, since shifting a 32-bit value by a negative count or by
  // 32 and more is undefined. Layer 3 tests bit value 8.
  if (c.layer < 0 || c.layer > 31 || !(f.layerMask & (1u << c.layer))) return false;
  if (f.ignoreBody && s.body && s.body->rb == f.ignoreBody) return false;
  if (f.ignoreObject && &c.gameObject() == f.ignoreObject) return false;
  return true;
}

Vec3 velocityAt(const ColliderSlot& s, Vec3 point) {
  if (s.body && s.body->body) {
    const btRigidBody& b = *s.body->body;
    // Bullet expects the offset from the centre of mass in world axes and returns linear velocity
    // plus angular velocity crossed with that offset, so a point on a spinning body moves even
    // when its centre rests.
    return toVec(b.getVelocityInLocalPoint(toBt(point) - b.getCenterOfMassPosition()));
  }
  if (s.collider->isCharacter()) return static_cast<const CharacterController*>(s.collider)->velocity();
  return {};
}

}  // namespace physics_detail

// --- PhysicsWorld ---

using physics_detail::Impl;

PhysicsWorld::PhysicsWorld(World& world) : System(world), impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

// The order carries the step: poses and settings go in, then pending inputs, then wheel forces;
// Bullet integrates, and results return to the transforms. Events come last, so handlers see the
// finished poses.
void PhysicsWorld::fixedStep(float dt) {
  Impl& m = *impl_;
  // Wheels cast into the broadphase before the step: there it must be current.
  m.syncScene(m.wheels.empty());
  for (auto& b : m.bodies) m.applyBodyInputs(*b, dt);
  m.stepWheels(dt);
  // A body on wheels is held up by them, never at rest for Bullet.
  for (auto& w : m.wheels)
    if (w->body && w->body->body) m.wake(*w->body);
  for (auto& b : m.bodies) m.lockRollTorque(*b);
  // Zero substeps makes Bullet advance by exactly dt in one step, with no leftover time or
  // interpolation.
  m.dynamics.stepSimulation(dt, 0);
  for (auto& b : m.bodies) m.writeBack(*b);
  // Body triggers and children follow the bodies just written back.
  for (size_t i = 0; i < m.colliders.size(); ++i)
    if (m.colliders[i]->body && !m.colliders[i]->compoundChild) m.syncCollider(*m.colliders[i]);
  m.noteSleepers(dt);
  m.syncedFrame = world_.time().frameCount;
  m.collectAndDispatch();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dynamics.setGravity(physics_detail::toBt(g));
  // Sleeping bodies would not notice the new gravity, so they are woken here; each receives the
  // value itself at its next syncBody.
  for (auto& b : impl_->bodies)
    if (b->body) impl_->wake(*b);
}

void PhysicsWorld::syncTransforms() {
  impl_->syncScene();
  impl_->syncedFrame = world_.time().frameCount;
}

void PhysicsWorld::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::removeCollider(Collider& c) { impl_->removeCollider(c); }
void PhysicsWorld::addBody(Rigidbody& r) { impl_->addBody(r); }
void PhysicsWorld::addWheel(WheelCollider& w) { impl_->addWheel(w); }
void PhysicsWorld::removeWheel(WheelCollider& w) { impl_->removeWheel(w); }
size_t PhysicsWorld::wheelCount() const { return impl_->wheels.size(); }
void PhysicsWorld::removeBody(Rigidbody& r) { impl_->removeBody(r); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine
