#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

namespace engine::physics_detail {
namespace {

// Separating axes of two boxes, in the first box's frame: whether no axis parts them by
// more than `tolerance`. Only the answer counts, so the first axis that parts them ends it.
bool boxesWithin(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB,
                 float tolerance) {
  const btVector3 ha = a.getHalfExtentsWithMargin();
  const btVector3 hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = poseA.getBasis();
  const btMatrix3x3& rb = poseB.getBasis();
  // r[i][j]: box a's axis i against box b's axis j; t: b's centre in a's frame.
  const btMatrix3x3 m = ra.transposeTimes(rb);
  float r[3][3], abs[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = m[i][j];
      abs[i][j] = std::fabs(r[i][j]);
    }
  const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
  const float t[3] = {ra.tdotx(d), ra.tdoty(d), ra.tdotz(d)};
  // A centre inside the other box settles it: a zone and what stands in it, mostly.
  if (std::fabs(t[0]) <= ha[0] && std::fabs(t[1]) <= ha[1] && std::fabs(t[2]) <= ha[2]) return true;
  const float u[3] = {rb.tdotx(d), rb.tdoty(d), rb.tdotz(d)};
  if (std::fabs(u[0]) <= hb[0] && std::fabs(u[1]) <= hb[1] && std::fabs(u[2]) <= hb[2]) return true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) - ha[i] - (hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2]) > tolerance)
      return false;
  for (int j = 0; j < 3; ++j) {
    if (std::fabs(u[j]) - hb[j] - (ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j]) > tolerance)
      return false;
  }
  // Edge against edge: the axis across a's edge i and b's edge j, not normalised, so the
  // gap is scaled by its length. Edges near parallel are covered by the face axes.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float length2 = 1 - r[i][j] * r[i][j];
      if (length2 < 1e-6f) continue;
      const float gap = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - ha[i1] * abs[i2][j] - ha[i2] * abs[i1][j] -
                        hb[j1] * abs[i][j2] - hb[j2] * abs[i][j1];
      if (gap > tolerance * std::sqrt(length2)) return false;
    }
  }
  return true;
}

// Whether the segment from p to q meets the box [-h, h] (slabs, one axis at a time).
bool segmentMeetsBox(const btVector3& p, const btVector3& q, const btVector3& h) {
  float enter = 0, leave = 1;
  const btVector3 d = q - p;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(p[i]) > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - p[i]) / d[i];
    float t1 = (h[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// How far Bullet looks for a convex pair's closest points (its contact breaking distance).
constexpr float kContactReach = 0.02f;
// Past the touch distance by this much a pair is apart whatever the rounding of the
// general test: only pairs nearer than that are left to it.
constexpr float kClearMiss = 0.01f;

// A capsule (or ball: a capsule without length) against a box, answered from the box's
// frame where it is plain: a core that clearly misses the box grown by the radius is apart,
// one that meets the box itself overlaps. A core passing nearer is left undecided
// (nullopt) for the general test.
std::optional<bool> roundWithin(const btVector3& p, const btVector3& q, float radius, const btBoxShape& box,
                                const btTransform& poseBox, float tolerance) {
  const btTransform toBox = poseBox.inverse();
  const btVector3 a = toBox * p;
  const btVector3 b = toBox * q;
  const btVector3 h = box.getHalfExtentsWithMargin();
  const float grow = radius + tolerance + kClearMiss;
  if (!segmentMeetsBox(a, b, h + btVector3(grow, grow, grow))) return false;
  if (segmentMeetsBox(a, b, h)) return true;
  return std::nullopt;
}

// The core of a round shape in world space: a capsule's axis, a ball's centre.
bool roundCore(const btConvexShape& s, const btTransform& pose, btVector3& p, btVector3& q, float& radius) {
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    p = q = pose.getOrigin();
    radius = static_cast<const btSphereShape&>(s).getRadius();
    return true;
  }
  if (s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(s);
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    p = pose * axis;
    q = pose * -axis;
    radius = capsule.getRadius();
    return true;
  }
  return false;
}

const btConvexShape* asConvex(const btCollisionShape* s) {
  return s && s->isConvex() ? static_cast<const btConvexShape*>(s) : nullptr;
}

bool aabbsMeet(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
  for (int i = 0; i < 3; ++i)
    if (lo0[i] > hi1[i] || lo1[i] > hi0[i]) return false;
  return true;
}

// One side of a pair: its own convex shape, or each child of its compound.
struct Part {
  const btConvexShape* shape;
  btTransform pose;
  int index;
};

template <class F>
void forEachPart(const btCollisionObjectWrapper& w, F&& visit) {
  const btCollisionShape* shape = w.getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      if (const btConvexShape* child = asConvex(compound->getChildShape(i)))
        visit(Part{child, w.getWorldTransform() * compound->getChildTransform(i), i});
  } else if (const btConvexShape* convex = asConvex(shape)) {
    visit(Part{convex, w.getWorldTransform(), -1});
  }
}

// Two boxes, or two balls, touch while they overlap (Bullet finds their contact points
// afresh each step, only where they overlap). Any other pair touches within the touch
// distance, as Bullet keeps contact points for it up to there.
bool onlyOverlapTouches(const btConvexShape& a, const btConvexShape& b) {
  const int type = a.getShapeType();
  return type == b.getShapeType() && (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE);
}

}  // namespace

bool convexWithin(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB,
                  float tolerance) {
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return boxesWithin(static_cast<const btBoxShape&>(a), poseA, static_cast<const btBoxShape&>(b), poseB, tolerance);
  btVector3 p, q;
  float radius = 0;
  if (b.getShapeType() == BOX_SHAPE_PROXYTYPE && roundCore(a, poseA, p, q, radius)) {
    if (auto known = roundWithin(p, q, radius, static_cast<const btBoxShape&>(b), poseB, tolerance)) return *known;
  } else if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && roundCore(b, poseB, p, q, radius)) {
    if (auto known = roundWithin(p, q, radius, static_cast<const btBoxShape&>(a), poseA, tolerance)) return *known;
  }
  // Bullet's own closest points for convex pairs, asked as its contact search asks them,
  // so a pair near the touch distance comes out on the same side as it always did.
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&a, &b, &simplex, &depth);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = poseA;
  input.m_transformB = poseB;
  const float reach = a.getMargin() + b.getMargin() + kContactReach;
  input.m_maximumDistanceSquared = reach * reach;
  btPointCollector found;
  gjk.getClosestPoints(input, found, nullptr);
  return found.m_hasResult && found.m_distance <= tolerance;
}

bool overlapTestable(const btCollisionShape& shape) {
  if (shape.isConvex()) return true;
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!compound.getChildShape(i)->isConvex()) return false;
  return true;
}

btCollisionAlgorithm* EventDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                     const btCollisionObjectWrapper* body1, btPersistentManifold* shared,
                                                     ebtDispatcherQueryType type) {
  const btCollisionObject* o0 = body0->getCollisionObject();
  const btCollisionObject* o1 = body1->getCollisionObject();
  // Only a pair of whole objects: a compound's children asked for by Bullet's own compound
  // algorithm stay with it.
  const bool whole = body0->getCollisionShape() == o0->getCollisionShape() &&
                     body1->getCollisionShape() == o1->getCollisionShape();
  const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
  if (type == BT_CONTACT_POINT_ALGORITHMS && whole && trigger && overlapTestable(*body0->getCollisionShape()) &&
      overlapTestable(*body1->getCollisionShape())) {
    void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlap));
    return new (memory) TriggerOverlap(*this, o0, o1);
  }
  return btCollisionDispatcher::findAlgorithm(body0, body1, shared, type);
}

TriggerOverlap::TriggerOverlap(EventDispatcher& owner, const btCollisionObject* object0,
                               const btCollisionObject* object1)
    : btCollisionAlgorithm(btCollisionAlgorithmConstructionInfo(&owner, 0)),
      owner_(owner),
      slot_(owner.triggerPairs_.size()),
      object0_(object0),
      object1_(object1) {
  owner.triggerPairs_.push_back(this);
}

TriggerOverlap::~TriggerOverlap() {
  auto& list = owner_.triggerPairs_;
  list[slot_] = list.back();
  list[slot_]->slot_ = slot_;
  list.pop_back();
}

void TriggerOverlap::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo&, btManifoldResult*) {
  touching_.clear();
  // A compound's child is only tested where its bounds overlap the other side's, as
  // Bullet's compound search does: a ball hovering 3 mm over a box does not touch it.
  // Two whole objects met in the broadphase already.
  const bool compound1 = body1->getCollisionShape()->isCompound();
  forEachPart(*body0, [&](const Part& p0) {
    const bool bounded = p0.index >= 0 || compound1;
    btVector3 lo0, hi0;
    if (bounded) p0.shape->getAabb(p0.pose, lo0, hi0);
    forEachPart(*body1, [&](const Part& p1) {
      if (bounded) {
        btVector3 lo1, hi1;
        p1.shape->getAabb(p1.pose, lo1, hi1);
        if (!aabbsMeet(lo0, hi0, lo1, hi1)) return;
      }
      const float tolerance = onlyOverlapTouches(*p0.shape, *p1.shape) ? 0.0f : kTouchDistance;
      if (convexWithin(*p0.shape, p0.pose, *p1.shape, p1.pose, tolerance))
        touching_.push_back({p0.index, p1.index});
    });
  });
}

}  // namespace engine::physics_detail
