// Trigger and collision events: the touching pairs of a step are gathered once Bullet has
// stepped, compared with the previous step's, and only then handed to the components, so
// nothing a handler does can disturb the step or the list being walked.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/query_cache.h"

namespace engine::physics_detail {
namespace {

// A bad scene (a thousand bodies spawned in one spot) makes every body touch every other:
// half a million pairs, each with Bullet's algorithm and manifold and our record, about a
// second and 1.7 GB a step. Past this many touching pairs, pairs that start touching are left
// out until others part; pairs already in work go on, so contacts do not flicker. The busy
// workshop has a few hundred.
constexpr int kMaxContactPairs = 4096;

// Pairs the near callback left out since the last gathering. One main thread steps every
// world, and each step is gathered right after it, so one counter serves them all.
size_t pairsLeftOut = 0;

void nearCallbackWithCap(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
  if (!pair.m_algorithm && static_cast<EventDispatcher&>(dispatcher).pairsInWork() >= kMaxContactPairs) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (dispatcher.needsCollision(o0, o1)) ++pairsLeftOut;
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Remembers for the life of the scene that the cap was reported, so it is said once.
class ContactCapNotice : public System {
 public:
  using System::System;
  bool reported = false;
};

// Records and the points they are made of are both kept in the pairs' order.
template <class T>
bool before(const T& x, const T& y) {
  return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
}

// Gathers the step's contact points, then makes one record a pair, in the pairs' order.
class Gatherer {
 public:
  explicit Gatherer(std::vector<GatheredTouch>& scratch) : touches_(scratch) { touches_.clear(); }

  // Adds one contact point between two colliders. `normal` points from `other` toward
  // `self`, `separation` is the gap between them.
  void add(const ColliderSlot& self, const ColliderSlot& other, Vec3 point, Vec3 normal, float separation) {
    if (&self == &other) return;
    const bool selfFirst = self.order < other.order;
    const ColliderSlot& a = selfFirst ? self : other;
    const ColliderSlot& b = selfFirst ? other : self;
    touches_.push_back({a.order, b.order, &a, &b, {point, selfFirst ? normal : -normal, separation}});
  }

  // The records, sorted by pair; a pair's points stay in the order they came, and a solid
  // pair's relative velocity is taken at its first point (a trigger hears neither).
  std::vector<ContactRecord> records() {
    std::stable_sort(touches_.begin(), touches_.end(), before<GatheredTouch>);
    std::vector<ContactRecord> out;
    out.reserve(touches_.size());
    for (size_t i = 0; i < touches_.size(); ++i) {
      const GatheredTouch& t = touches_[i];
      if (out.empty() || out.back().orderA != t.orderA || out.back().orderB != t.orderB) {
        ContactRecord& r = out.emplace_back();
        r.a = t.a->collider;
        r.b = t.b->collider;
        r.lifeA = t.a->life;
        r.lifeB = t.b->life;
        r.orderA = t.orderA;
        r.orderB = t.orderB;
        r.trigger = r.a->isTrigger || r.b->isTrigger;
        if (!r.trigger) r.relativeVelocity = velocityAt(*t.b, t.point.point) - velocityAt(*t.a, t.point.point);
      }
      if (!out.back().trigger) out.back().points.push_back(t.point);
    }
    return out;
  }

 private:
  std::vector<GatheredTouch>& touches_;
};

// The controller's contacts: everything within its skin (solids) or overlapping its
// capsule (triggers).
struct ControllerProbe : btCollisionWorld::ContactResultCallback {
  Impl& m;
  const ColliderSlot& self;
  const btCollisionObject* probe;
  float skin;
  std::vector<ProbeContact> found;
  ControllerProbe(Impl& impl, const ColliderSlot& s, const btCollisionObject* p, float sk)
      : m(impl), self(s), probe(p), skin(sk) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self.object.get() && (o->getUserIndex() == kColliderSlot || o->getUserIndex() == kBodySlot);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderSlot* s = m.colliderAt(other, probeFirst ? index1 : index0);
    if (!s || s == &self || &s->collider->gameObject() == &self.collider->gameObject()) return 0;
    float gap = cp.getDistance() + skin;
    float limit = s->collider->isTrigger ? kTouchDistance : skin;
    if (gap > limit) return 0;
    Vec3 normal = toVec(cp.m_normalWorldOnB);
    if (!probeFirst) normal = -normal;
    Vec3 point = toVec(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    found.push_back({s, point, normal, gap});
    return 0;
  }
};

}  // namespace

const std::vector<ProbeContact>& Impl::controllerTouches(ColliderSlot& s) {
  auto& cc = static_cast<const CharacterController&>(*s.collider);
  float skin = std::max(cc.skinWidth, kTouchDistance);
  float r = s.key.a.x + skin;
  float cylinder = std::max(0.0f, s.key.a.y - 2 * s.key.a.x);
  btCapsuleShape shape(r, cylinder);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(s.pose);
  auto ask = [&] {
    ControllerProbe cb(*this, s, &probe, skin);
    dynamics.contactTest(&probe, cb);
    return std::move(cb.found);
  };
  auto askOne = [&](btCollisionObject* other) {
    ControllerProbe cb(*this, s, &probe, skin);
    if (cb.needsCollision(other->getBroadphaseHandle()))
      dynamics.contactPairTest(&probe, other, cb);
    return std::move(cb.found);
  };
  auto add = [](std::vector<ProbeContact>& all, const std::vector<ProbeContact>& part) {
    all.insert(all.end(), part.begin(), part.end());
  };
  if (!s.queries) s.queries = std::make_shared<ControllerQueries>();
  // A controller standing still touches what it touched a step ago, unless its region changed.
  const btMatrix3x3& basis = s.pose.getBasis();
  const btVector3& o = s.pose.getOrigin();
  QueryKey<15> key{{o.x(), o.y(), o.z(), basis[0].x(), basis[0].y(), basis[0].z(), basis[1].x(), basis[1].y(),
                    basis[1].z(), basis[2].x(), basis[2].y(), basis[2].z(), r, cylinder, skin},
                   s.stamp};
  btVector3 lo, hi;
  shape.getAabb(s.pose, lo, hi);
  return s.queries->touches.answerFor(key, *this, lo, hi, s.object.get(), ask, askOne, add);
}

Rigidbody* Impl::attachedRigidbodyOf(const Collider& c) const {
  if (c.isCharacter()) return nullptr;
  // An enabled body on an active object is the one registered for it, so the walk up asks
  // the registry, not each object's components. An object switched off (a handler may have
  // just done it, taking its body out) or holding two bodies is asked the way
  // Collider::attachedRigidbody asks it.
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    const BodySlot* slot = nullptr;
    if (o->activeInHierarchy()) {
      auto it = bodyByObject.find(o);
      if (it == bodyByObject.end()) continue;
      slot = it->second;
    }
    if (slot && !slot->sharesObject) {
      if (slot->rb->enabled()) return slot->rb;
      continue;
    }
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  }
  return nullptr;
}

void installContactCap(EventDispatcher& dispatcher) { dispatcher.setNearCallback(&nearCallbackWithCap); }

void Impl::collectAndDispatch() {
  size_t leftOut = pairsLeftOut;
  pairsLeftOut = 0;
  if (dispatcher.pairsInWork() > kMaxContactPairs) {
    // Pairs in work past the cap (Bullet keeps some it found itself) let go of their
    // algorithms and manifolds, so the next steps are as short as the cap makes them.
    btOverlappingPairCache* cache = dynamics.getPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    int inWork = 0;
    for (int i = 0; i < pairs.size(); ++i)
      if (pairs[i].m_algorithm && ++inWork > kMaxContactPairs) {
        cache->cleanOverlappingPair(pairs[i], &dispatcher);
        ++leftOut;
      }
  }
  Gatherer g(touchScratch);
  // Pairs Bullet found in the step (the controllers' own are probed below): those with
  // contact points, then the trigger pairs, together no more than the cap.
  int count = std::min(dispatcher.getNumManifolds(), kMaxContactPairs);
  const std::vector<TriggerOverlap*>& triggerPairs = dispatcher.triggerPairs();
  const size_t triggerCount =
      std::min(triggerPairs.size(), static_cast<size_t>(kMaxContactPairs - count));
  leftOut += dispatcher.pairsInWork() - static_cast<size_t>(count) - triggerCount;
  if (leftOut > 0) {
    auto& notice = world.system<ContactCapNotice>();
    if (!notice.reported) {
      notice.reported = true;
      log::error("Physics: more than " + std::to_string(kMaxContactPairs) +
                 " pairs touch in one step; the others are left out (too many bodies in one place).");
    }
  }
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    auto isController = [](const btCollisionObject* o) {
      return o->getUserIndex() == kColliderSlot &&
             static_cast<const ColliderSlot*>(o->getUserPointer())->collider->isCharacter();
    };
    if (isController(o0) || isController(o1)) continue;
    for (int j = 0; j < man->getNumContacts(); ++j) {
      const btManifoldPoint& pt = man->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderSlot* s0 = colliderAt(o0, pt.m_index0);
      ColliderSlot* s1 = colliderAt(o1, pt.m_index1);
      if (!s0 || !s1) continue;
      Vec3 point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
      g.add(*s0, *s1, point, toVec(pt.m_normalWorldOnB), pt.getDistance());
    }
  }
  for (size_t i = 0; i < triggerCount; ++i) {
    const TriggerOverlap& pair = *triggerPairs[i];
    for (const ChildPair& touch : pair.touching()) {
      ColliderSlot* s0 = colliderAt(pair.object0(), touch.index0);
      ColliderSlot* s1 = colliderAt(pair.object1(), touch.index1);
      if (!s0 || !s1) continue;
      g.add(*s0, *s1, Vec3{}, Vec3{}, 0);  // a trigger pair keeps no points
    }
  }
  for (ColliderSlot* sp : controllers) {
    ColliderSlot& s = *sp;
    if (!s.inWorld || !s.shape) continue;
    for (const ProbeContact& c : controllerTouches(s)) g.add(s, *c.other, c.point, c.normal, c.gap);
  }

  std::vector<ContactRecord> previous = std::move(contacts);
  contacts = g.records();
  // Nothing a handler does touches the list: it is walked in place.
  const std::vector<ContactRecord>& current = contacts;

  auto find = [](const std::vector<ContactRecord>& list, const ContactRecord& r) {
    auto it = std::lower_bound(list.begin(), list.end(), r, before<ContactRecord>);
    return it != list.end() && it->orderA == r.orderA && it->orderB == r.orderB;
  };

  enum class Phase { Enter, Stay, Exit };
  auto alive = [](const ContactRecord& r) { return r.lifeA->alive && r.lifeB->alive; };
  auto deliver = [&](const ContactRecord& r, Phase phase, bool toA) {
    if (!alive(r)) return;
    Collider& self = toA ? *r.a : *r.b;
    Collider& other = toA ? *r.b : *r.a;
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = attachedRigidbodyOf(self); rb && &rb->gameObject() != targets[0])
      targets[1] = &rb->gameObject();
    Collision hit;
    if (!r.trigger) {
      hit.collider = &other;
      hit.gameObject = &other.gameObject();
      hit.rigidbody = attachedRigidbodyOf(other);
      hit.thisCollider = &self;
      if (phase != Phase::Exit) {
        hit.contacts = r.points;
        if (!toA)
          for (auto& p : hit.contacts) p.normal = -p.normal;
      }
      hit.relativeVelocity = toA ? r.relativeVelocity : -r.relativeVelocity;
    }
    for (GameObject* target : targets) {
      if (!target) break;
      // A handler may have removed either side, or this very target, a moment ago.
      if (!alive(r)) return;
      if (r.trigger) {
        switch (phase) {
          case Phase::Enter:
            world.sendToObject(*target, "OnTriggerEnter", [&](Component& c) { c.onTriggerEnter(other); });
            break;
          case Phase::Stay:
            world.sendToObject(*target, "OnTriggerStay", [&](Component& c) { c.onTriggerStay(other); });
            break;
          case Phase::Exit:
            world.sendToObject(*target, "OnTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
            break;
        }
      } else {
        switch (phase) {
          case Phase::Enter:
            world.sendToObject(*target, "OnCollisionEnter", [&](Component& c) { c.onCollisionEnter(hit); });
            break;
          case Phase::Stay:
            world.sendToObject(*target, "OnCollisionStay", [&](Component& c) { c.onCollisionStay(hit); });
            break;
          case Phase::Exit:
            world.sendToObject(*target, "OnCollisionExit", [&](Component& c) { c.onCollisionExit(hit); });
            break;
        }
      }
    }
  };
  auto both = [&](const ContactRecord& r, Phase phase) {
    deliver(r, phase, true);
    deliver(r, phase, false);
  };

  // Exits first, so an object that leaves one zone for the next hears it in that order.
  for (const ContactRecord& r : previous)
    if (!find(current, r)) both(r, Phase::Exit);
  for (const ContactRecord& r : current) both(r, find(previous, r) ? Phase::Stay : Phase::Enter);
}

}  // namespace engine::physics_detail
