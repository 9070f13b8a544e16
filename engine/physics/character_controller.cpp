// The character controller's move: lift by the step height, slide horizontally, settle
// back down, each leg a convex sweep of the capsule. It stops a hair short of every
// surface, so the next sweep starts clear of it and can slide along it.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_internal.h"
#include "engine/physics/capsule_box_cast.h"
#include "engine/physics/query_cache.h"
#include "engine/scene/fields.h"

namespace engine {

using physics_detail::ColliderSlot;
using physics_detail::ControllerQueries;
using physics_detail::Impl;
using physics_detail::QueryKey;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// How far short of a surface a sweep stops.
constexpr float kGap = 0.002f;
// Each pass deals with one surface; whatever motion is left after the fourth is dropped.
constexpr int kSlideIterations = 4;
constexpr Vec3 kUp{0, 1, 0};

using SweepResult = physics_detail::SweepAnswer;

// Gathers the nearest solid hit of one capsule sweep. Hits arrive two ways, from the box cast
// inside needsCollision and from Bullet through addSingleResult, and both end in offer, so they
// compete on the same m_closestHitFraction.
struct SolidSweep : btCollisionWorld::ConvexResultCallback {
  Impl& m;
  const ColliderSlot& self;
  const btConvexShape& shape;
  btVector3 from;
  Vec3 motion;
  SweepResult result;
  SolidSweep(Impl& impl, const ColliderSlot& s, const btConvexShape& sh, const btVector3& f, Vec3 d)
      : m(impl), self(s), shape(sh), from(f), motion(d) {}

  // Bullet asks this before its own test of each object the sweep reaches. An upright box
  // (most of a shop) is answered here exactly as Bullet would answer it, and declined.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self.object.get()) return false;
    // A body's compound may hold several colliders, so it goes to Bullet whole and addSingleResult
    // judges the child that was hit.
    if (o->getUserIndex() == physics_detail::kBodySlot) return true;
    if (o->getUserIndex() != physics_detail::kColliderSlot) return false;
    // A trigger, or a collider of the controller's own object, never holds it back.
    const ColliderSlot* s = m.colliderAt(o, -1);
    if (!s || s->collider->isTrigger || &s->collider->gameObject() == &self.collider->gameObject()) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
      return true;
    const auto cast = physics_detail::castUprightCapsule(
        static_cast<const btCapsuleShape&>(shape), from, toBt(motion),
        *static_cast<const btBoxShape*>(o->getCollisionShape()), o->getWorldTransform());
    // No answer from the box cast is not a miss: the capsule starts touching or the box is tilted,
    // so Bullet has to test it.
    if (!cast) return true;
    // Bullet's own test reports a hit nearer than the nearest so far, and nothing else.
    if (cast->hit && cast->fraction < m_closestHitFraction)
      const_cast<SolidSweep*>(this)->offer(cast->normal, cast->fraction);
    // The box is already dealt with, hit or miss; returning true would have Bullet sweep it a
    // second time.
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 stands for an
    // object hit without shape info.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = m.colliderAt(r.m_hitCollisionObject, child);
    if (!s || s->collider->isTrigger || &s->collider->gameObject() == &self.collider->gameObject())
      return m_closestHitFraction;
    // The slide works in world space, so a normal given in the hit object's frame is turned by
    // that object's rotation first.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return offer(n, r.m_hitFraction);
  }

 private:
  btScalar offer(const btVector3& n, btScalar fraction) {
    Vec3 normal = toVec(n).normalized();
    // A surface we are leaving does not hold us back.
    if (dot(normal, motion) >= 0) return m_closestHitFraction;
    result = {true, static_cast<float>(fraction), normal};
    // Lowering the fraction makes later, farther hits lose, both in Bullet's own test and in the
    // box cast's comparison.
    m_closestHitFraction = fraction;
    return fraction;
  }
};

// Pushes the capsule out of solids it was left overlapping (a teleport, a body moving in).
struct Penetration : btCollisionWorld::ContactResultCallback {
  Impl& m;
  const ColliderSlot& self;
  const btCollisionObject* probe;
  // Starting at zero leaves out points that are merely near: their distance is positive, so their
  // depth is negative and never beats it.
  float deepest = 0;
  Vec3 normal{};
  Penetration(Impl& impl, const ColliderSlot& s, const btCollisionObject* p) : m(impl), self(s), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self.object.get() &&
           (o->getUserIndex() == physics_detail::kColliderSlot || o->getUserIndex() == physics_detail::kBodySlot);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool probeFirst = w0->getCollisionObject() == probe;
    ColliderSlot* s = m.colliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                   probeFirst ? index1 : index0);
    if (!s || s->collider->isTrigger || &s->collider->gameObject() == &self.collider->gameObject()) return 0;
    float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // Bullet's normal points from the second object toward the first. It is flipped when the probe
    // is second, so it always leads out of the solid toward the capsule.
    normal = toVec(probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    return 0;
  }
};

// Carries out one Move for one controller: depenetrate first, then move from the freed position.
// It changes only positions passed by value and the query cache; the caller writes the result to
// the scene.
class Mover {
 public:
  // The slope limit becomes the least upward part a walkable normal may have: 45 degrees gives
  // about 0.707. The controller's queries must exist already, since they are dereferenced here.
  Mover(Impl& m, ColliderSlot& s, const btConvexShape& shape, float slopeLimit)
      : m_(m), self_(s), shape_(shape), queries_(*s.queries),
        cosLimit_(std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad)) {}

  struct Outcome {
    Vec3 end{};
    uint32_t flags = CollisionFlags::None;
    bool grounded = false;
    bool landedSteep = false;
  };

  // Resolves the deepest overlap, then asks again, because leaving one solid can push into
  // another. An overlap of 0.05 moves the capsule 0.052. After four passes it returns the position
  // reached, even if some overlap remains.
  Vec3 depenetrate(Vec3 p) {
    for (int i = 0; i < 4; ++i) {
      physics_detail::PenetrationAnswer a = i == 0 ? firstPenetration(p) : penetration(p);
      if (a.deepest < 1e-4f) break;
      p += a.normal * (a.deepest + kGap);
    }
    return p;
  }

  // `lift` is the extra height for climbing a step, zero when not stepping. Upward motion is spent
  // in the first leg, downward motion in the last.
  Outcome move(Vec3 start, Vec3 motion, float lift) {
    Outcome out;
    Vec3 p = start;
    float vertical = motion.y;
    Vec3 horizontal{motion.x, 0, motion.z};

    float rise = lift + std::max(vertical, 0.0f);
    if (rise > 0) {
      SweepResult h = sweep(p, kUp * rise);
      // With a rise of 0.3 blocked at fraction 0.5, the capsule goes up 0.15 less the gap, 0.148.
      // The clamp keeps a very near ceiling from pushing it down.
      p += kUp * (h.hit ? std::max(0.0f, rise * h.fraction - kGap) : rise);
      // A ceiling met by the step lift alone is not reported, as the caller asked for no upward
      // motion.
      if (h.hit && vertical > 0) out.flags |= CollisionFlags::Above;
    }
    float climbed = p.y - start.y;

    Vec3 rest = horizontal;
    for (int i = 0; i < kSlideIterations && rest.sqrLength() > 1e-12f; ++i) {
      SweepResult h = sweep(p, rest);
      if (!h.hit) {
        p += rest;
        break;
      }
      float len = rest.length();
      // The gap is a distance, so it is divided by the length to become a fraction: for 0.1 of
      // motion hit at 0.5, f is 0.48. The loop condition keeps len above zero.
      float f = std::max(0.0f, h.fraction - kGap / len);
      p += rest * f;
      out.flags |= CollisionFlags::Sides;
      Vec3 n = h.normal;
      if (!walkable(n)) {
        // Too steep to climb: a wall, whatever its tilt.
        n.y = 0;
        // A ceiling has no horizontal part left once flattened, which can happen after a slope has
        // turned the motion upward; there is then nothing to slide along.
        n = n.normalized();
        if (n.sqrLength() == 0) break;
      }
      rest = rest * (1 - f);
      // Removes the part of the motion going into the surface. On a walkable slope this adds
      // height: (1, 0, 0) against the normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
      rest -= n * dot(rest, n);
    }

    // Takes back the height won in the first leg and adds the requested descent: climbed 0.3 with
    // vertical -0.05 gives 0.35. Height gained by sliding up a slope is not in `climbed`, so it is
    // kept.
    float fall = std::max(0.0f, climbed - vertical);
    if (fall > 0) {
      SweepResult h = sweep(p, kUp * -fall);
      if (h.hit) {
        p -= kUp * std::max(0.0f, fall * h.fraction - kGap);
        out.flags |= CollisionFlags::Below;
        out.grounded = walkable(h.normal);
        // Only a lifted move can be retried without its lift, so a steep landing is noted just for
        // that case.
        out.landedSteep = !out.grounded && lift > 0;
      } else {
        p -= kUp * fall;
      }
    }
    out.end = p;
    return out;
  }

 private:
  // The small tolerance keeps a slope right at the limit from flickering between walkable and not
  // through rounding.
  bool walkable(Vec3 n) const { return dot(n, kUp) >= cosLimit_ - 1e-4f; }

  physics_detail::PenetrationAnswer penetration(Vec3 p) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape_));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p)));
    Penetration cb(m_, self_, &probe);
    m_.dynamics.contactTest(&probe, cb);
    return {cb.deepest, cb.normal};
  }

  // Standing still, the first probe of each move asks what the last one asked.
  physics_detail::PenetrationAnswer firstPenetration(Vec3 p) {
    // The stamp is renewed when the controller's object joins the world, so an answer from before
    // a rejoin does not match, even at the same position.
    QueryKey<3> key{{p.x, p.y, p.z}, self_.stamp};
    const btTransform at(btQuaternion::getIdentity(), toBt(p));
    btVector3 lo, hi;
    shape_.getAabb(at, lo, hi);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape_));
    probe.setWorldTransform(at);
    auto askOne = [&](btCollisionObject* other) -> physics_detail::PenetrationAnswer {
      Penetration cb(m_, self_, &probe);
      // contactPairTest does not consult needsCollision itself, so the filter is applied by hand
      // to match what the full contact test does.
      if (cb.needsCollision(other->getBroadphaseHandle()))
        m_.dynamics.contactPairTest(&probe, other, cb);
      return {cb.deepest, cb.normal};
    };
    auto add = [](physics_detail::PenetrationAnswer& deepest, const physics_detail::PenetrationAnswer& part) {
      if (part.deepest > deepest.deepest) deepest = part;
    };
    return queries_.penetration.answerFor(key, m_, lo, hi, self_.object.get(), [&] { return penetration(p); }, askOne,
                                          add);
  }

  SweepResult sweepNow(Vec3 from, Vec3 delta) {
    SolidSweep cb(m_, self_, shape_, toBt(from), delta);
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(from + delta));
    m_.dynamics.convexSweepTest(&shape_, a, b, cb);
    return cb.result;
  }

  SweepResult sweep(Vec3 from, Vec3 delta) {
    // A motion this short counts as unobstructed; the default result is a miss.
    if (delta.sqrLength() < 1e-12f) return {};
    QueryKey<6> key{{from.x, from.y, from.z, delta.x, delta.y, delta.z}, self_.stamp};
    auto& entries = queries_.sweeps;
    // The entry next in turn is the fallback, replaced by one that already holds this question.
    // The turn advances only when no entry matched, so repeated sweeps do not push out the others.
    auto* entry = &entries[static_cast<size_t>(queries_.nextSweep)];
    for (auto& e : entries)
      if (e.asked && e.key == key) entry = &e;
    if (!(entry->asked && entry->key == key)) queries_.nextSweep = (queries_.nextSweep + 1) % static_cast<int>(entries.size());
    // Every object the swept capsule can reach has bounds in the box round both ends; a
    // centimetre more keeps the broadphase's rounding inside it.
    btVector3 lo0, hi0, lo1, hi1;
    shape_.getAabb(btTransform(btQuaternion::getIdentity(), toBt(from)), lo0, hi0);
    shape_.getAabb(btTransform(btQuaternion::getIdentity(), toBt(from + delta)), lo1, hi1);
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    btVector3 lo = lo0, hi = hi0;
    lo.setMin(lo1);
    hi.setMax(hi1);
    return entry->answerFor(key, m_, lo - slack, hi + slack, self_.object.get(), [&] { return sweepNow(from, delta); });
  }

  Impl& m_;
  ColliderSlot& self_;
  const btConvexShape& shape_;
  ControllerQueries& queries_;
  float cosLimit_;
};

}  // namespace

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  // Axis 1 is y, which the upright box cast requires of the capsule.
  s.axis = 1;
  return s;
}

// Syncs the collider, frees it from overlaps, moves it, then writes the result to the transform
// and to Bullet. The early returns leave the state of the previous move as it was.
uint32_t CharacterController::Move(Vec3 motion) {
  auto* physics = world().findSystem<PhysicsWorld>();
  ColliderSlot* s = physics ? physics->impl().slotOf(*this) : nullptr;
  if (!s) return CollisionFlags::None;
  Impl& m = physics->impl();
  // Follows a teleport and any change of size before moving.
  m.syncCollider(*s);
  if (!s->inWorld || !s->shape) return CollisionFlags::None;

  auto& st = state_.value;
  if (!s->queries) s->queries = std::make_shared<ControllerQueries>();
  const auto& shape = static_cast<const btConvexShape&>(*s->shape);
  Mover mover(m, *s, shape, slopeLimit);
  Vec3 start = toVec(s->pose.getOrigin());
  Vec3 from = mover.depenetrate(start);

  // Stepping needs ground under the previous move and some horizontal motion, so a falling or idle
  // controller is not lifted.
  bool stepping = st.grounded && stepOffset > 0 && (motion.x != 0 || motion.z != 0);
  Mover::Outcome out = mover.move(from, motion, stepping ? stepOffset : 0);
  // Lifted onto something too steep to stand on: take the move again without the step.
  if (out.landedSteep) out = mover.move(from, motion, 0);

  Vec3 moved = out.end - start;
  // The displacement is added instead of assigning the end point, because the capsule's centre may
  // be offset from the transform.
  transform().setPosition(transform().position() + moved);
  s->pose.setOrigin(toBt(out.end));
  // Bodies are woken round the old place and, once the bounds are updated, round the new one, so
  // something resting against the capsule notices it leaving as well as arriving.
  m.wakeNear(*s->object);
  s->object->setWorldTransform(s->pose);
  m.dynamics.updateSingleAabb(s->object.get());
  m.wakeNear(*s->object);

  float dt = world().time().deltaTime;
  // `moved` is measured from before the push-out, so being freed from an overlap counts toward
  // velocity. A zero frame time gives zero instead of a division.
  st.velocity = dt > 0 ? moved / dt : Vec3{};
  st.grounded = out.grounded;
  st.flags = out.flags;
  return out.flags;
}

}  // namespace engine

// Only settings are listed; grounded, velocity and flags are results of Move and stay out.
RODADUA_COMPONENT(engine::CharacterController, "CharacterController") {
  f.field("center", c.center);
  f.field("layer", c.layer);
  f.field("radius", c.radius);
  f.field("height", c.height);
  f.field("stepOffset", c.stepOffset);
  f.field("slopeLimit", c.slopeLimit);
  f.field("skinWidth", c.skinWidth);
}
