// Region snapshots for the controller's repeated queries (query_cache.h).
#include "engine/physics/query_cache.h"

namespace engine::physics_detail {
namespace {

// Compares x, y and z and leaves out the unused fourth lane. Bitwise comparison tells 0 from -0,
// which at worst costs a needless new query, and lets a NaN equal itself.
bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btScalar) * 3) == 0; }

bool sameBits(const btTransform& a, const btTransform& b) {
  for (int i = 0; i < 3; ++i)
    if (!sameBits(a.getBasis()[i], b.getBasis()[i])) return false;
  return sameBits(a.getOrigin(), b.getOrigin());
}

// Pose and bounds are copied, so a later move shows up as a difference. Object and shape are kept
// as bare addresses that sameState compares without reading through them.
RegionObject describe(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  RegionObject r;
  r.object = o;
  r.stamp = stampOf(o);
  r.shape = o->getCollisionShape();
  r.pose = o->getWorldTransform();
  r.aabbMin = proxy->m_aabbMin;
  r.aabbMax = proxy->m_aabbMax;
  r.group = proxy->m_collisionFilterGroup;
  r.mask = proxy->m_collisionFilterMask;
  return r;
}

}  // namespace

bool sameState(const RegionObject& a, const RegionObject& b) {
  return a.object == b.object && a.stamp == b.stamp && a.shape == b.shape && a.group == b.group &&
         a.mask == b.mask && sameBits(a.pose, b.pose) && sameBits(a.aabbMin, b.aabbMin) &&
         sameBits(a.aabbMax, b.aabbMax);
}

namespace {

struct Collect : btBroadphaseAabbCallback {
  const btCollisionObject* self;
  std::vector<RegionObject>& out;
  Collect(const btCollisionObject* s, std::vector<RegionObject>& o) : self(s), out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (proxy->m_clientObject != self) out.push_back(describe(proxy));
    return true;
  }
};

// Walks the region in step with the stored list, so the same objects in another order count as a
// change.
struct Compare : btBroadphaseAabbCallback {
  const btCollisionObject* self;
  const std::vector<RegionObject>& seen;
  size_t next = 0;
  bool holds = true;
  Compare(const btCollisionObject* s, const std::vector<RegionObject>& o) : self(s), seen(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    // After the first mismatch the answer is settled, and the remaining proxies are passed over
    // without being described.
    if (!holds || proxy->m_clientObject == self) return true;
    // The size check must come first: it catches an object beyond the stored list before seen is
    // indexed.
    holds = next < seen.size() && sameState(describe(proxy), seen[next]);
    ++next;
    return true;
  }
};

}  // namespace

uint64_t stampOf(const btCollisionObject* o) {
  // The user index says which slot type the user pointer holds, so it must be checked before the
  // cast.
  if (o->getUserIndex() == kColliderSlot) return static_cast<const ColliderSlot*>(o->getUserPointer())->stamp;
  if (o->getUserIndex() == kBodySlot) return static_cast<const BodySlot*>(o->getUserPointer())->stamp;
  return 0;
}

void collectRegion(Impl& m, const btVector3& lo, const btVector3& hi, const btCollisionObject* self,
                   std::vector<RegionObject>& out) {
  out.clear();
  Collect cb(self, out);
  m.broadphase.aabbTest(lo, hi, cb);
}

void RegionSnapshot::take(Impl& m, const btVector3& lo, const btVector3& hi, const btCollisionObject* self) {
  collectRegion(m, lo, hi, self, objects_);
}

bool RegionSnapshot::holds(Impl& m, const btVector3& lo, const btVector3& hi,
                           const btCollisionObject* self) const {
  Compare cb(self, objects_);
  m.broadphase.aabbTest(lo, hi, cb);
  // The count catches objects that left the end of the list. With three stored and only the first
  // two still there, every comparison holds but next stops at 2.
  return cb.holds && cb.next == objects_.size();
}

}  // namespace engine::physics_detail
