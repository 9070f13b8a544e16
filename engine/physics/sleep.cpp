// Resting bodies sleep as Bullet means them to: a dynamic body whose speed stays under a
// hair for two seconds stops being integrated and tested against other sleeping or static
// objects, its contacts kept as they were. What Bullet does not see for itself wakes it
// here: code moving it, pushing it or changing its settings (physics_world.cpp), and
// static colliders, kinematic bodies or controllers appearing, moving or going near it.
// Its triggers sleep with it. A kinematic body rests the same way once code stops moving
// it; bodies on wheels never rest.
#include <algorithm>

#include "engine/physics/bullet_internal.h"

namespace engine::physics_detail {
namespace {

// Slower than this for Bullet's two seconds counts as resting: under a centimetre in that
// time, so nothing that visibly moves is stopped.
constexpr btScalar kRestingSpeed = 0.005f;   // m/s
constexpr btScalar kRestingTurn = 0.005f;    // rad/s
// Bounds this close count as near: Bullet keeps contacts up to its breaking threshold.
constexpr btScalar kNear = 0.05f;

bool overlaps(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
  return lo0.x() <= hi1.x() + kNear && lo1.x() <= hi0.x() + kNear && lo0.y() <= hi1.y() + kNear &&
         lo1.y() <= hi0.y() + kNear && lo0.z() <= hi1.z() + kNear && lo1.z() <= hi0.z() + kNear;
}

}  // namespace

void Impl::allowSleep(BodySlot& b) {
  btRigidBody& body = *b.body;
  b.stillTime = 0;
  // Bullet counts a body without mass as static: it never looks at its rest, so a kinematic
  // body's is counted here (noteSleepers).
  if (b.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  body.setSleepingThresholds(kRestingSpeed, kRestingTurn);
}

void Impl::wake(BodySlot& b) {
  b.stillTime = 0;
  if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  else b.body->activate(true);
}

void Impl::wakeNear(const btVector3& lo, const btVector3& hi) {
  for (btCollisionObject* o : sleepers) {
    if (o->getActivationState() != ISLAND_SLEEPING || !o->getBroadphaseHandle()) continue;
    const btBroadphaseProxy& p = *o->getBroadphaseHandle();
    if (!overlaps(lo, hi, p.m_aabbMin, p.m_aabbMax)) continue;
    if (o->getUserIndex() == kBodySlot) wake(*static_cast<BodySlot*>(o->getUserPointer()));
    else o->forceActivationState(DISABLE_DEACTIVATION);  // a body's trigger
  }
}

void Impl::wakeNear(const btCollisionObject& o) {
  if (sleepers.empty() || !o.getBroadphaseHandle()) return;
  const btBroadphaseProxy& p = *o.getBroadphaseHandle();
  wakeNear(p.m_aabbMin, p.m_aabbMax);
}

void Impl::forgetSleeper(const btCollisionObject* o) {
  sleepers.erase(std::remove(sleepers.begin(), sleepers.end(), o), sleepers.end());
}

void Impl::noteSleepers(float dt) {
  sleepers.clear();
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    if (b->kinematic && body.getActivationState() != ISLAND_SLEEPING) {
      // Code moving it wakes it (wake); standing as long as Bullet lets a body rest, it sleeps.
      b->stillTime += dt;
      if (b->stillTime > gDeactivationTime) body.forceActivationState(ISLAND_SLEEPING);
    }
    if (body.getActivationState() == ISLAND_SLEEPING) sleepers.push_back(&body);
  }
  // A body's triggers rest with it; pairs of two resting objects keep their contacts.
  for (auto& sp : colliders) {
    ColliderSlot& s = *sp;
    if (!s.body || s.compoundChild || !s.inWorld || !s.body->body) continue;
    const bool asleep = s.body->body->getActivationState() == ISLAND_SLEEPING;
    s.object->forceActivationState(asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    if (asleep) sleepers.push_back(s.object.get());
  }
}

}  // namespace engine::physics_detail
