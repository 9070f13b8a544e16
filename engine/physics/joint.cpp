#include "engine/physics/joint.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/bullet_internal.h"

namespace engine {

using physics_detail::BodySlot;
using physics_detail::Impl;
using physics_detail::toBt;
using physics_detail::toVec;

struct Joint::Built {
  std::unique_ptr<btTypedConstraint> constraint;
  // The Bullet bodies it was built on: a body that was rebuilt or removed since makes the
  // constraint unusable, and it is never touched again.
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  bool inWorld = false;
  bool reportedMissing = false;
};

// Takes every joint that held in a physics step out of the Bullet world right after the
// step. Between steps a body can be disabled or removed at any moment (and its Bullet body
// freed with it); a constraint left in the world would then point at freed memory. Each
// joint puts itself back, after checking both bodies, in the next step's handlers.
class JointSystem : public System {
 public:
  explicit JointSystem(World& world) : System(world) {}
  void fixedStep(float) override { release(); }
  void held(Joint& j) { holding_.push_back({&j, j.lifeToken()}); }
  void forget(Joint& j) {
    holding_.erase(std::remove_if(holding_.begin(), holding_.end(), [&](const Entry& e) { return e.joint == &j; }),
                   holding_.end());
  }

 private:
  struct Entry {
    Joint* joint;
    std::shared_ptr<LifeToken> life;
  };
  void release() {
    PhysicsWorld* physics = world_.findSystem<PhysicsWorld>();
    for (Entry& e : holding_) {
      Joint::Built* built = e.joint->built_.get();
      if (!built || !built->inWorld) continue;
      if (physics) physics->impl().dynamics.removeConstraint(built->constraint.get());
      built->inWorld = false;
    }
    holding_.clear();
  }
  std::vector<Entry> holding_;
};

namespace {

// A proper rotation whose column `primary` is `axis` (unit, world).
btMatrix3x3 basisAlong(btVector3 axis, int primary) {
  axis.normalize();
  btVector3 helper = std::abs(axis.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
  btVector3 u = (helper - axis * helper.dot(axis)).normalized();
  btVector3 v = axis.cross(u);
  btVector3 c0, c1, c2;
  if (primary == 0) {
    c0 = axis, c1 = u, c2 = v;
  } else {
    c2 = axis, c0 = u, c1 = axis.cross(u);
  }
  return btMatrix3x3(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
}

}  // namespace

Joint::Joint() = default;
Joint::Joint(const Joint& o)
    : Behaviour<Joint>(o),
      kind(o.kind),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      swingLimit(o.swingLimit),
      twistLimit(o.twistLimit),
      lowerLimit(o.lowerLimit),
      upperLimit(o.upperLimit),
      enableCollision(o.enableCollision) {}
Joint::~Joint() = default;

void Joint::onEnable() {
  // The physics world first, so the joints' system steps after it (systems step in the
  // order they were made).
  world().system<PhysicsWorld>();
  world().system<JointSystem>();
}

void Joint::onDisable() {
  if (auto* s = world().findSystem<JointSystem>()) s->forget(*this);
  if (built_ && built_->inWorld)
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->impl().dynamics.removeConstraint(built_->constraint.get());
  built_.reset();
  holding_ = false;
}

Vec3 Joint::connectedAnchorWorld() const {
  Vec3 mine = transform().transformPoint(anchor);
  Rigidbody* other = connectedBody.get();
  if (!built_ || !other || !built_->constraint) return mine;
  if (auto* p2p = dynamic_cast<btPoint2PointConstraint*>(built_->constraint.get()))
    return toVec(built_->b->getWorldTransform() * p2p->getPivotInB());
  btTransform frameB;
  if (auto* cone = dynamic_cast<btConeTwistConstraint*>(built_->constraint.get())) frameB = cone->getBFrame();
  else if (auto* hinge = dynamic_cast<btHingeConstraint*>(built_->constraint.get())) frameB = hinge->getBFrame();
  else return mine;
  return toVec((built_->b->getWorldTransform() * frameB).getOrigin());
}

void Joint::fixedUpdate() {
  holding_ = false;
  Rigidbody* own = gameObject().getComponent<Rigidbody>();
  Rigidbody* other = connectedBody.get();
  Impl& m = world().system<PhysicsWorld>().impl();
  BodySlot* sa = own && own->isActiveAndEnabled() ? m.slotOf(*own) : nullptr;
  BodySlot* sb = other && other->isActiveAndEnabled() ? m.slotOf(*other) : nullptr;
  if (!sa || !sb || !sa->body || !sb->body || sa == sb) {
    if (!(built_ && built_->reportedMissing)) {
      log::error("Joint on \"" + gameObject().path() + "\": " +
                 (own ? "the connected body" : "its own rigid body") + " is missing or off; the joint does not hold.");
      if (!built_) built_ = std::make_unique<Built>();
      built_->reportedMissing = true;
    }
    if (built_) built_->constraint.reset();
    return;
  }
  if (built_) built_->reportedMissing = false;
  // All kinematic: code poses the bodies. Drop the constraint so it takes hold afresh from
  // the pose in which the bodies go dynamic.
  if (own->isKinematic && other->isKinematic) {
    built_.reset();
    return;
  }
  if (!built_ || !built_->constraint || built_->a != sa->body.get() || built_->b != sb->body.get()) {
    built_ = std::make_unique<Built>();
    built_->a = sa->body.get();
    built_->b = sb->body.get();
    const btTransform poseA = m.bodyPoseFromObject(*sa);
    const btTransform poseB = m.bodyPoseFromObject(*sb);
    const btVector3 at = toBt(transform().transformPoint(anchor));
    const btVector3 worldAxis = toBt(transform().rotation() * (axis.sqrLength() > 1e-10f ? axis : Vec3::right()));
    if (kind == JointKind::Ball) {
      built_->constraint = std::make_unique<btPoint2PointConstraint>(*built_->a, *built_->b, poseA.inverse() * at,
                                                                     poseB.inverse() * at);
    } else if (kind == JointKind::ConeTwist) {
      btTransform frame(basisAlong(worldAxis, 0), at);
      auto cone = std::make_unique<btConeTwistConstraint>(*built_->a, *built_->b, poseA.inverse() * frame,
                                                          poseB.inverse() * frame);
      const float swing = std::max(0.0f, swingLimit) * kDeg2Rad;
      cone->setLimit(swing, swing, std::max(0.0f, twistLimit) * kDeg2Rad);
      built_->constraint = std::move(cone);
    } else {
      btTransform frame(basisAlong(worldAxis, 2), at);
      auto hinge = std::make_unique<btHingeConstraint>(*built_->a, *built_->b, poseA.inverse() * frame,
                                                       poseB.inverse() * frame, false);
      hinge->setLimit(std::min(lowerLimit, upperLimit) * kDeg2Rad, std::max(lowerLimit, upperLimit) * kDeg2Rad);
      built_->constraint = std::move(hinge);
    }
  }
  m.dynamics.addConstraint(built_->constraint.get(), !enableCollision);
  built_->inWorld = true;
  holding_ = true;
  world().system<JointSystem>().held(*this);
}

}  // namespace engine

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::Joint, "Joint") {
  f.field("kind", c.kind, {"Ball", "ConeTwist", "Hinge"});
  f.field("connectedBody", c.connectedBody);
  f.field("anchor", c.anchor);
  f.field("axis", c.axis);
  f.field("swingLimit", c.swingLimit);
  f.field("twistLimit", c.twistLimit);
  f.field("lowerLimit", c.lowerLimit);
  f.field("upperLimit", c.upperLimit);
  f.field("enableCollision", c.enableCollision);
}
