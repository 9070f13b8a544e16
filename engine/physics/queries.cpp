// Ray, sphere and sweep queries. Bullet reports collision objects; a rigid body's compound
// child index tells which of its colliders was met, and the filter is applied per collider.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_internal.h"

namespace engine {

using physics_detail::ColliderSlot;
using physics_detail::Impl;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// Bullet wants finite casts; this is far beyond any scene of the game.
constexpr float kFarDistance = 10000.0f;

// Stands in for Bullet's own group and mask test, as each callback's needsCollision returns this
// alone. A proxy passes if its object is tagged as a lone collider or as a body. Anything with
// another tag is skipped before any narrowphase work, and the caller's filter is left for later,
// when the collider is known.
bool acceptsObject(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o->getUserIndex() == physics_detail::kColliderSlot ||
         o->getUserIndex() == physics_detail::kBodySlot;
}

// The distance is passed in because a ray and a sphere sweep measure it differently. A collider
// without a body gives a null rigidbody.
RaycastHit makeHit(const ColliderSlot& s, Vec3 point, Vec3 normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.collider = s.collider;
  h.rigidbody = s.body ? s.body->rb : nullptr;
  h.gameObject = &s.collider->gameObject();
  return h;
}

// Serves both ray queries: with all set it gathers every accepted hit in the order Bullet finds
// them, otherwise hits holds at most one entry. The filter is kept by reference, so it must
// outlive the cast.
struct RayCollector : btCollisionWorld::RayResultCallback {
  Impl& m;
  const QueryFilter& filter;
  bool all;
  Vec3 from, to;
  std::vector<RaycastHit> hits;
  RayCollector(Impl& impl, const QueryFilter& f, bool collectAll, Vec3 a, Vec3 b)
      : m(impl), filter(f), all(collectAll), from(a), to(b) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsObject(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child index in m_triangleIndex. A plain convex shape comes
    // without shape info and gives -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = m.colliderAt(r.m_collisionObject, child);
    // Returning the unchanged fraction makes a filtered collider transparent: the ray goes on and
    // can still meet what stands behind it.
    if (!s || !m.passes(*s, filter)) return m_closestHitFraction;
    // A local normal is a direction, so only the object's rotation is applied, not its position.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float f = r.m_hitFraction;
    // The fraction runs from 0 at from to 1 at to. On a ray 20 long, a hit at 0.25 lies 5 from the
    // origin.
    Vec3 point = lerp(from, to, f);
    RaycastHit hit = makeHit(*s, point, toVec(n), (to - from).length() * f);
    if (all) {
      hits.push_back(hit);
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep going: every hit is wanted
    }
    // Once the fraction is lowered below, Bullet drops whatever lies farther along the ray, so a
    // later hit is a nearer one and may replace the first.
    if (hits.empty()) hits.push_back(hit);
    else hits[0] = hit;
    m_closestHitFraction = f;
    m_collisionObject = r.m_collisionObject;
    return f;
  }
};

// Gathers the slot behind each touching contact point. One collider can give several points, so
// found may hold duplicates, which overlapSphere removes.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  Impl& m;
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::vector<ColliderSlot*> found;
  SphereOverlap(Impl& impl, const QueryFilter& f, const btCollisionObject* p) : m(impl), filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsObject(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports pairs that are close but still apart, with a positive distance. Exactly
    // touching, at 0, counts as overlap. The returned value has no effect on a contact test.
    if (cp.getDistance() > 0) return 0;
    // Bullet may put the probe on either side of the pair, so the other object and its child index
    // must be taken from the same side.
    bool probeFirst = w0->getCollisionObject() == probe;
    ColliderSlot* s = m.colliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                   probeFirst ? index1 : index0);
    if (s && m.passes(*s, filter)) found.push_back(s);
    return 0;
  }
};

// Keeps the nearest accepted hit of a sweep. The slot stays null when nothing passed the filter,
// which is how sphereCast knows it missed.
struct SweepClosest : btCollisionWorld::ConvexResultCallback {
  Impl& m;
  const QueryFilter& filter;
  ColliderSlot* slot = nullptr;
  Vec3 point{}, normal{};
  SweepClosest(Impl& impl, const QueryFilter& f) : m(impl), filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsObject(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = m.colliderAt(r.m_hitCollisionObject, child);
    if (!s || !m.passes(*s, filter)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    slot = s;
    // Despite its name, m_hitPointLocal is already in world space, so unlike the normal it needs
    // no transform.
    point = toVec(r.m_hitPointLocal);
    normal = toVec(n);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Gathers the colliders behind every broadphase proxy in a box.
struct NearCollector : btBroadphaseAabbCallback {
  Impl& m;
  const QueryFilter& filter;
  std::vector<Collider*>& found;
  NearCollector(Impl& impl, const QueryFilter& f, std::vector<Collider*>& out) : m(impl), filter(f), found(out) {}

  bool process(const btBroadphaseProxy* proxy) override {
    if (!acceptsObject(proxy)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto take = [&](ColliderSlot* s) {
      if (s && m.passes(*s, filter)) found.push_back(s->collider);
    };
    if (o->getUserIndex() == physics_detail::kColliderSlot) {
      take(m.colliderAt(o, -1));
    } else {
      // Only the body's whole bounds were tested against the box, so children lying outside it are
      // taken as well.
      for (ColliderSlot* s : static_cast<const physics_detail::BodySlot*>(o->getUserPointer())->children) take(s);
    }
    return true;
  }
};

// Infinity and NaN become the far distance, and 20000 is cut to 10000. A finite negative length
// passes through, and the callers' check for a positive length refuses it.
float castLength(float maxDistance) {
  return std::isfinite(maxDistance) ? std::min(maxDistance, kFarDistance) : kFarDistance;
}

}  // namespace

// Returns false without touching hit when the direction is zero, the length is not positive or
// nothing is met.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) {
  Vec3 d = direction.normalized();
  float len = castLength(maxDistance);
  if (d.sqrLength() == 0 || !(len > 0)) return false;
  Impl& m = *impl_;
  m.ensureSynced();
  Vec3 to = origin + d * len;
  RayCollector cb(m, filter, false, origin, to);
  m.dynamics.rayTest(toBt(origin), toBt(to), cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits[0];
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) {
  Vec3 d = direction.normalized();
  float len = castLength(maxDistance);
  if (d.sqrLength() == 0 || !(len > 0)) return {};
  Impl& m = *impl_;
  m.ensureSynced();
  Vec3 to = origin + d * len;
  RayCollector cb(m, filter, true, origin, to);
  m.dynamics.rayTest(toBt(origin), toBt(to), cb);
  // One hit per collider (a mesh reports every triangle crossed), nearest first.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // The hits are sorted by now, so the first one seen of a collider is its nearest. Hits A at 5, B
  // at 2 and A at 3 come out as B at 2, then A at 3.
  std::vector<RaycastHit> out;
  for (const RaycastHit& h : cb.hits)
    if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; }))
      out.push_back(h);
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
  if (!(radius > 0)) return {};
  Impl& m = *impl_;
  m.ensureSynced();
  btSphereShape shape(radius);
  // The probe is never added to the world. It and its shape live on the stack and only need to
  // last through the contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  SphereOverlap cb(m, filter, &probe);
  m.dynamics.contactTest(&probe, cb);
  // Sorting on the slots' own order keeps the result independent of memory addresses and of
  // Bullet's contact order. It also brings duplicates together, which std::unique needs.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->order < b->order; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderSlot* s : cb.found) out.push_back(s->collider);
  return out;
}

// A cheap first pass without narrowphase: it tests bounds against a cube, so the result can hold
// colliders the sphere does not touch. The out vector is emptied even when the radius is refused.
void PhysicsWorld::collidersNear(Vec3 center, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>& out) {
  out.clear();
  if (!(radius > 0)) return;
  Impl& m = *impl_;
  m.ensureSynced();
  // A little wider than the contact test looks, so nothing it would find is missed.
  const float reach = radius + 0.05f;
  NearCollector cb(m, filter, out);
  m.broadphase.aabbTest(toBt(center - Vec3{reach, reach, reach}), toBt(center + Vec3{reach, reach, reach}), cb);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, const QueryFilter& filter) {
  Vec3 d = direction.normalized();
  float len = castLength(maxDistance);
  if (d.sqrLength() == 0 || !(len > 0) || !(radius > 0)) return false;
  Impl& m = *impl_;
  m.ensureSynced();
  btSphereShape shape(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + d * len));
  SweepClosest cb(m, filter);
  m.dynamics.convexSweepTest(&shape, from, to, cb);
  if (!cb.slot) return false;
  // This is how far the sphere's centre travelled, not how far the contact point is from the
  // origin. A sphere of radius 0.5 cast 10 towards a wall 4 ahead stops at fraction 0.35, so the
  // distance is 3.5.
  hit = makeHit(*cb.slot, cb.point, cb.normal, len * cb.m_closestHitFraction);
  return true;
}

}  // namespace engine
