#pragma once
// Pairs with a trigger on one side. A trigger only ever hears that something is inside it,
// so such a pair is answered by an overlap test: no contact points, no manifold to refresh.
// Bullet's box-box clipping, its convex contact search and the manifold bookkeeping were a
// fifth of a quiet workshop step, all for the shop's zones and the bikes' reach boxes.
// Private to engine/physics, like bullet_internal.h.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

// Surfaces this close count as touching (Bullet keeps resting contacts about this near);
// two boxes, or two balls, only while they overlap.
constexpr float kTouchDistance = 0.005f;

// Two shapes that overlap: a compound's child index, or -1 for an object's own shape.
struct ChildPair {
  int index0 = -1;
  int index1 = -1;
};

class TriggerOverlap;

// Bullet's dispatcher, which hands trigger pairs of convex shapes (and compounds of them) to
// TriggerOverlap and keeps the list of those pairs for the contact events.
class EventDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override;

  // Every trigger pair Bullet keeps in work, in no particular order.
  const std::vector<TriggerOverlap*>& triggerPairs() const { return triggerPairs_; }
  // Pairs in work with contact points plus those answered by overlap.
  size_t pairsInWork() const { return static_cast<size_t>(getNumManifolds()) + triggerPairs_.size(); }

 private:
  friend class TriggerOverlap;
  std::vector<TriggerOverlap*> triggerPairs_;
};

class TriggerOverlap : public btCollisionAlgorithm {
 public:
  TriggerOverlap(EventDispatcher& owner, const btCollisionObject* object0, const btCollisionObject* object1);
  ~TriggerOverlap() override;
  TriggerOverlap(const TriggerOverlap&) = delete;
  TriggerOverlap& operator=(const TriggerOverlap&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

  const btCollisionObject* object0() const { return object0_; }
  const btCollisionObject* object1() const { return object1_; }
  // What overlapped when the pair was last tested. A pair of resting objects is not tested;
  // what they touched then still holds.
  const std::vector<ChildPair>& touching() const { return touching_; }

 private:
  EventDispatcher& owner_;
  size_t slot_;  // index in the owner's list
  const btCollisionObject* object0_;
  const btCollisionObject* object1_;
  std::vector<ChildPair> touching_;
};

// Whether an overlap test can answer for this shape: a convex shape, or a compound of them.
bool overlapTestable(const btCollisionShape& shape);

// Whether two convex shapes at these poses are apart by no more than `tolerance`
// (0: they touch or overlap). Two boxes are tested exactly by separating axes, a capsule or
// ball clearly in or clearly away from a box from the box's frame; the rest by Bullet's
// closest points, as its contact search finds them.
bool convexWithin(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                  const btTransform& poseB, float tolerance);

}  // namespace engine::physics_detail
