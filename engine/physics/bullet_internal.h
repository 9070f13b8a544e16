#pragma once
// The Bullet side of the physics room. Private to engine/physics: only this room's .cpp
// files include it, so Bullet's headers never reach game code or other rooms.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_overlap.h"
#include "engine/physics/wheel_collider.h"

namespace engine::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

// Broadphase groups. Which pairs Bullet considers follows the contact rules in
// physics_world.h; the character controller's own contacts come from its contact test.
enum Group : int {
  kStaticGroup = 1,       // solid collider without a rigid body
  kDynamicGroup = 2,      // dynamic rigid body
  kKinematicGroup = 4,    // kinematic rigid body
  kCharacterGroup = 8,    // character controller (pairs only with dynamic bodies)
  kTriggerGroup = 16,     // trigger without a rigid body
  kBodyTriggerGroup = 32  // trigger that belongs to a rigid body
};
int maskFor(int group);

// Told apart by btCollisionObject::getUserIndex().
enum SlotKind : int { kColliderSlot = 1, kBodySlot = 2 };

struct BodySlot;
struct ControllerQueries;
struct ProbeContact;

// One registered wheel and what its cast found this step (wheel_step.cpp).
struct WheelSlot {
  WheelCollider* wheel = nullptr;
  std::shared_ptr<LifeToken> life;
  // Filled by the cast, used by the forces.
  BodySlot* body = nullptr;
  ColliderSlot* ground = nullptr;
  btVector3 mount, up, point, normal;
  Quat localRot;  // the wheel's rotation in its body's frame
  float compression = 0;
  float overshoot = 0;  // how far the mount sits below the top of a bottomed-out wheel
};

// Change detection for a collider's scaled geometry.
struct ShapeKey {
  int kind = -1;
  Vec3 a{};
  Vec3 b{};
  int revision = 0;
  size_t count = 0;
  bool operator==(const ShapeKey&) const = default;
};

// One registered collider. It has its own collision object, unless it is a solid part of
// a rigid body, where it is a child of the body's compound shape.
struct ColliderSlot {
  Collider* collider = nullptr;
  std::shared_ptr<LifeToken> life;
  uint64_t order = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  ShapeKey key;
  bool shapeFailed = false;  // reported once; the collider stays out of the physics
  std::unique_ptr<btCollisionObject> object;
  int group = 0;
  bool inWorld = false;
  BodySlot* body = nullptr;  // the body it belongs to (compound child or body trigger)
  bool compoundChild = false;
  // Pose of the shape in the body's centre-of-mass frame (compound children).
  btTransform localPose = btTransform::getIdentity();
  btTransform pose = btTransform::getIdentity();
  bool poseValid = false;
  // What the last sync saw: while none of it changed the collider is passed over.
  bool seen = false;
  uint64_t seenWorld = 0;     // its transform's worldVersion()
  uint64_t seenRelative = 0;  // compound child: its pose stamp relative to the body's object
  Vec3 seenScale{};           // its transform's lossyScale()
  uint64_t seenBodies = 0;    // Impl::bodyRevision
  Vec3 seenCenter{};
  Vec3 seenCom{};
  bool seenTrigger = false;
  ColliderShape seenShape;
  // Taken anew each time its collision object joins the world (query_cache.h).
  uint64_t stamp = 0;
  // A character controller's repeated queries.
  std::shared_ptr<ControllerQueries> queries;
};

// One registered rigid body.
struct BodySlot {
  Rigidbody* rb = nullptr;
  std::shared_ptr<LifeToken> life;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // stands in while no solid collider is attached
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> children;  // index = compound child index
  bool dirty = true;
  bool inWorld = false;
  bool kinematic = false;
  float mass = 1;
  Vec3 com{};
  // What was last written to the object and the fields, to spot changes made by code.
  Vec3 writtenPosition{};
  Quat writtenRotation{};
  bool written = false;
  Vec3 writtenVelocity{};
  Vec3 writtenAngular{};
  // Wheels of this body that found ground in the current step.
  int groundedWheels = 0;
  // Its object held another Rigidbody when it joined: which one counts is asked of the object.
  bool sharesObject = false;
  // Taken anew each time its body joins the world (query_cache.h).
  uint64_t stamp = 0;
  // Settings last given to Bullet: changing them wakes a sleeping body.
  int seenConstraints = -1;
  bool seenUseGravity = false;
  // Kinematic: seconds since code last moved it (sleep.cpp).
  float stillTime = 0;
};

// Keeps pairs of one rigid body (its compound and its own triggers) apart.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A touching pair of colliders in one step; `a` is the one created first.
struct ContactRecord {
  Collider* a = nullptr;
  Collider* b = nullptr;
  std::shared_ptr<LifeToken> lifeA, lifeB;
  uint64_t orderA = 0, orderB = 0;
  bool trigger = false;
  std::vector<ContactPoint> points;  // seen from a
  Vec3 relativeVelocity{};           // b's velocity relative to a
};

// One contact point of a step, before the points are made into records; `a` is the
// collider created first and the point is seen from it.
struct GatheredTouch {
  uint64_t orderA = 0, orderB = 0;
  const ColliderSlot* a = nullptr;
  const ColliderSlot* b = nullptr;
  ContactPoint point;
};

struct Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  btDefaultCollisionConfiguration config;
  EventDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;  // declared before the world, which points at it
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0, -9.81f, 0};
  std::vector<std::unique_ptr<ColliderSlot>> colliders;  // registration order
  std::vector<ColliderSlot*> controllers;                // the character controllers among them, in that order
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const GameObject*, BodySlot*> bodyByObject;
  std::vector<ContactRecord> contacts;  // the last step's touching pairs
  std::vector<GatheredTouch> touchScratch;  // the step's points, kept to reuse its memory
  std::vector<std::unique_ptr<WheelSlot>> wheels;  // registration order
  long long syncedFrame = -1;
  // Counts bodies joining and leaving: which body a collider belongs to may have changed.
  uint64_t bodyRevision = 0;
  // Hands out the stamps of collision objects joining the world.
  uint64_t lastStamp = 0;
  // Bodies Bullet put to sleep and their triggers, as of the last step (sleep.cpp).
  std::vector<btCollisionObject*> sleepers;

  // --- registry and sync (physics_world.cpp) ---
  ColliderSlot* slotOf(const Collider& c) const { return c.slot_.value; }
  BodySlot* slotOf(const Rigidbody& r) const { return r.slot_.value; }
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& r);
  void removeBody(Rigidbody& r);
  void detachFromBody(ColliderSlot& s);
  void removeObject(ColliderSlot& s);
  void addObject(ColliderSlot& s, int group);
  // Brings every collider and body to its object's current state. Just before a step
  // that asks nothing of the broadphase first, moved bodies leave their bounds to the step,
  // which refreshes the bounds of every awake body anyway.
  void syncScene(bool boundsLeftToStep = false);
  // Skips a collider none of whose inputs changed since the last sync.
  void syncCollider(ColliderSlot& s) {
    if (!unchangedSinceSeen(s)) syncChanged(s);
  }
  // Static and unmoved colliders: a few compares and nothing else. With the transform
  // unmoved (its scale included), the same shape fields give the same scaled shape.
  bool unchangedSinceSeen(const ColliderSlot& s) const;
  // A child of a moving body moves with it: while it keeps its place in the body and its
  // scale, the body's own sync moves it and the collider has nothing to do.
  bool movedWithBody(const ColliderSlot& s) const;
  // Brings the collider to its inputs and notes them as seen.
  void syncChanged(ColliderSlot& s);
  void syncColliderNow(ColliderSlot& s);
  // With its transform unmoved (scale included): whether the collider asks for the shape it has.
  bool shapeUnchanged(const ColliderSlot& s) const;
  void syncBody(BodySlot& b, bool boundsLeftToStep);
  // A body moved by code: its bounds now, or, left to the step, only the sleepers it reaches.
  void boundsMoved(btRigidBody& body, bool boundsLeftToStep);
  void rebuildBody(BodySlot& b);
  void configureBody(BodySlot& b);
  BodySlot* bodyFor(const Collider& c) const;
  // Applies forces, velocities and drag gathered since the last step.
  void applyBodyInputs(BodySlot& b, float dt);
  // A body that locks its roll keeps none of the torque gathered about its forward axis.
  void lockRollTorque(BodySlot& b);
  void writeBack(BodySlot& b);
  // Builds the scaled Bullet shape; false (logged once) when the shape is unusable.
  bool buildShape(ColliderSlot& s, const ShapeKey& key);
  ShapeKey shapeKeyOf(const Collider& c) const;
  // The world pose of a collider's shape (centre applied, scale removed).
  btTransform colliderPose(const Collider& c) const;
  // The world pose of a body's centre-of-mass frame from its object.
  btTransform bodyPoseFromObject(const BodySlot& b) const;

  // --- sleep (sleep.cpp) ---
  // Lets a body sleep once it has rested a while.
  void allowSleep(BodySlot& b);
  // An object leaving the world leaves the list of sleepers.
  void forgetSleeper(const btCollisionObject* o);
  // Wakes the sleeping bodies whose bounds reach [lo, hi]: something appeared, moved or
  // went there, which a sleeping body's pairs would not see.
  void wakeNear(const btVector3& lo, const btVector3& hi);
  void wakeNear(const btCollisionObject& o);
  // Wakes one body (and starts its rest anew).
  void wake(BodySlot& b);
  // After a step of dt: which bodies sleep, and their triggers with them.
  void noteSleepers(float dt);

  // --- wheels (wheel_step.cpp) ---
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  // Casts every wheel, then applies suspension and tyre forces and spins the wheels.
  void stepWheels(float dt);

  // --- contacts (contact_events.cpp) ---
  void collectAndDispatch();
  // What a character controller's touch probe finds round it this step.
  const std::vector<ProbeContact>& controllerTouches(ColliderSlot& s);
  // Collider::attachedRigidbody, looking only at objects that can hold a body.
  Rigidbody* attachedRigidbodyOf(const Collider& c) const;

  // --- lookups shared by queries, contacts and the controller ---
  // The collider behind a collision object (a compound child by index), or null.
  ColliderSlot* colliderAt(const btCollisionObject* o, int childIndex) const;
  bool passes(const ColliderSlot& s, const QueryFilter& f) const;
  void ensureSynced();
};

// The world-space velocity of a collider's point (its body's, or a controller's).
Vec3 velocityAt(const ColliderSlot& s, Vec3 point);

// Puts the per-step cap on touching pairs into the dispatcher (contact_events.cpp).
void installContactCap(EventDispatcher& dispatcher);

}  // namespace engine::physics_detail
