// The wheels' part of a physics step. All wheels are cast first, so each body knows how
// many of its wheels touch ground before any force is worked out: the velocity-cancelling
// limits below share a body between its grounded wheels instead of each wheel stopping the
// whole body on its own (which would overshoot and make a resting bike buzz).
//
// Why a ray and not a sphere cast: the ray is the cheapest query Bullet has, and every
// motorbike casts two per step. Its blind spot, an edge just ahead of the contact point,
// is covered by starting the ray one radius above the mount (a wheel pushed up into a
// ramp's lip still finds the surface above it instead of tunnelling) and by the bike's own
// body collider, which takes hard knocks the suspension cannot.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_internal.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toVec;

namespace physics_detail {
namespace {

// The nearest solid under a wheel that is not part of the wheel's own body. Boxes (the
// ground, ramps, kerbs, other bikes' bodies) are tested here with a slab test, which is
// many times cheaper than Bullet's general convex cast; other shapes go to Bullet.
class WheelRay : public btBroadphaseRayCallback {
 public:
  WheelRay(Impl& impl, const BodySlot* body, const btVector3& from, const btVector3& to)
      : m_(impl), own_(body ? body->body.get() : nullptr), ownBody_(body), from_(from), to_(to) {
    btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = 1;
  }

  ColliderSlot* slot = nullptr;
  btScalar fraction = 1;
  btVector3 normal{0, 1, 0};

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == own_) return true;
    int kind = o->getUserIndex();
    if (kind != kColliderSlot && kind != kBodySlot) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      box(o, -1, static_cast<const btBoxShape&>(*shape), pose);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        btTransform childPose = pose * compound.getChildTransform(i);
        if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
          box(o, i, static_cast<const btBoxShape&>(*child), childPose);
        else
          general(o, child, childPose, i);
      }
    } else {
      general(o, shape, pose, -1);
    }
    return true;
  }

 private:
  bool accept(const btCollisionObject* o, int child, ColliderSlot*& out) const {
    ColliderSlot* s = m_.colliderAt(o, child);
    if (!s || !s->life->alive || s->collider->isTrigger || s->collider->isCharacter() ||
        (ownBody_ && s->body == ownBody_))
      return false;
    out = s;
    return true;
  }
  void keep(ColliderSlot* s, btScalar f, const btVector3& n) {
    if (f >= fraction) return;
    fraction = f;
    normal = n;
    slot = s;
  }
  void box(const btCollisionObject* o, int child, const btBoxShape& shape, const btTransform& pose) {
    btTransform inv = pose.inverse();
    btVector3 a = inv * from_, d = inv * to_ - a;
    btVector3 h = shape.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = fraction;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -h[i] || a[i] > h[i]) return;
        continue;
      }
      btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    // A ray starting inside the box does not see it (as Bullet's own ray test).
    if (axis < 0 || enter >= fraction) return;
    ColliderSlot* s;
    if (!accept(o, child, s)) return;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    keep(s, enter, pose.getBasis() * n);
  }
  void general(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, int child) {
    struct One : btCollisionWorld::RayResultCallback {
      int part = -1;
      btVector3 n{0, 1, 0};
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        n = normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
      }
    } one;
    one.m_closestHitFraction = fraction;
    btCollisionObjectWrapper wrap(nullptr, shape, o, pose, -1, -1);
    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from_),
                                            btTransform(btQuaternion::getIdentity(), to_), &wrap, one);
    if (!one.hasHit()) return;
    // A mesh names its triangle, not a child: the collider is the object's own.
    ColliderSlot* s;
    if (!accept(o, child >= 0 ? child : one.part, s)) return;
    keep(s, one.m_closestHitFraction, one.n);
  }

  Impl& m_;
  const btCollisionObject* own_;
  const BodySlot* ownBody_;
  btVector3 from_, to_;
};

// The steepest ground a tyre can stand on: the up part of its normal (60 degrees of slope).
// Ramps and banked curves are far below it; the sides of walls and barriers far above.
constexpr float kSteepestGround = 0.5f;

// Forward speed below which slips are measured against this speed instead, so a wheel at
// rest does not divide by nothing and a slow bike's slips stay small.
constexpr float kSlipReferenceSpeed = 1.0f;

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Slows `omega` by a brake over one step, stopping at zero instead of turning it round.
float braked(float omega, float brakeTorque, float inertia, float dt) {
  float slow = std::max(0.0f, brakeTorque) * dt / inertia;
  if (std::fabs(omega) <= slow) return 0;
  return omega - sign(omega) * slow;
}

// The rolling force of a tyre over one step, solved at the step's end: the force F slows
// the slip speed S by F * give (the wheel's spin and the body both give way), and the
// curve is read at the slip x that is left, so F = (S - x * ref) / give = curve(x) * load.
// A force read at the slip before it acts overshoots the curve's peak whenever the drive is
// strong, loses grip there and spins the wheel up even under a torque the tyre can carry.
// Up to the peak both sides rise with x, so there is one gripping answer when the tyre can
// hold the slip below its peak at all; only when it cannot does the tyre slide (a locked
// or overdriven wheel), and then the answer lies beyond the peak.
float rollingForce(const WheelFrictionCurve& curve, float slipSpeed, float ref, float load, float give) {
  const float s = std::fabs(slipSpeed);
  if (!(give > 0) || !(load > 0) || !(s > 0) || !std::isfinite(s)) return 0;
  // h(x) = curve(x) * load - F(x): below zero the tyre cannot yet give the force that
  // would leave only x of slip; h(0) < 0 and h(s / ref) >= 0.
  auto h = [&](float x) { return curve.evaluate(x) * load - (s - x * ref) / give; };
  auto force = [&](float x) { return sign(slipSpeed) * std::max(0.0f, (s - x * ref) / give); };
  const float all = s / ref;
  const float peak = curve.extremumSlip;
  if (peak > 0 && h(std::min(peak, all)) >= 0) {
    // The gripping answer, on the curve's rise: value * t * (2 - t) with t = x / peak, so
    // a t^2 - b t + s = 0 with a = value * load * give and b = 2 a + peak * ref; the
    // smaller root is the one inside the rise (written so that a small a loses nothing).
    const float a = curve.extremumValue * curve.stiffness * load * give;
    const float b = 2 * a + peak * ref;
    const float t = 2 * s / (b + std::sqrt(std::max(0.0f, b * b - 4 * a * s)));
    return force(std::clamp(t, 0.0f, 1.0f) * peak);
  }
  // Sliding: the answer lies beyond the peak (or the curve has no rise).
  float lo = peak > 0 ? std::min(peak, all) : 0, hi = all;
  for (int i = 0; i < 14; ++i) {
    float x = 0.5f * (lo + hi);
    if (h(x) < 0) lo = x;
    else hi = x;
  }
  return force(hi);
}

}  // namespace

void Impl::addWheel(WheelCollider& w) {
  if (w.slot_.value) return;
  auto slot = std::make_unique<WheelSlot>();
  slot->wheel = &w;
  slot->life = w.lifeToken();
  w.slot_.value = slot.get();
  wheels.push_back(std::move(slot));
}

void Impl::removeWheel(WheelCollider& w) {
  WheelSlot* s = w.slot_.value;
  if (!s) return;
  w.slot_.value = nullptr;
  wheels.erase(std::find_if(wheels.begin(), wheels.end(), [&](const auto& p) { return p.get() == s; }));
}

void Impl::stepWheels(float dt) {
  if (wheels.empty() || !(dt > 0)) return;
  for (auto& b : bodies) b->groundedWheels = 0;

  // Pass 1: where each wheel's mount is and what lies under it.
  for (auto& sp : wheels) {
    WheelSlot& s = *sp;
    WheelCollider& w = *s.wheel;
    s.ground = nullptr;
    s.body = nullptr;
    for (const GameObject* o = &w.gameObject(); o && !s.body; o = o->parent())
      if (auto it = bodyByObject.find(o); it != bodyByObject.end()) s.body = it->second;
    if (!s.body || !s.body->body || !s.body->inWorld) continue;
    BodySlot& b = *s.body;
    const GameObject& bodyObject = b.rb->gameObject();
    const Transform& wt = w.transform();
    Vec3 localPos;
    Quat& localRot = s.localRot;
    localRot = Quat::identity();
    if (&w.gameObject() == &bodyObject) {
      localPos = scale(w.center, wt.lossyScale());
    } else if (w.gameObject().parent() == &bodyObject && !bodyObject.parent() &&
               bodyObject.transform().localScale() == Vec3::one()) {
      // The usual case, a wheel hung straight under its root body: no walk up the tree.
      localPos = wt.localPosition() + wt.localRotation() * scale(w.center, wt.localScale());
      localRot = wt.localRotation();
    } else {
      const Transform& bt = bodyObject.transform();
      localPos = bt.inverseTransformPoint(wt.transformPoint(w.center));
      localRot = bt.rotation().inverse() * wt.rotation();
    }
    const btTransform& com = b.body->getWorldTransform();
    s.mount = com * toBt(localPos - b.rb->centerOfMass);
    s.up = com.getBasis() * toBt(localRot * Vec3::up());
    const float r = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float length = travel + 2 * r;
    btVector3 from = s.mount + s.up * r;
    btVector3 to = s.mount - s.up * (travel + r);
    WheelRay ray(*this, &b, from, to);
    broadphase.rayTest(from, to, ray);
    if (!ray.slot) continue;
    // How far the wheel's centre hangs below the mount when the tyre touches.
    float hang = ray.fraction * length - 2 * r;
    s.compression = travel - std::clamp(hang, 0.0f, travel);
    s.overshoot = std::max(0.0f, -hang);
    s.ground = ray.slot;
    s.point = from.lerp(to, ray.fraction);
    s.normal = ray.normal.length2() > 1e-12f ? ray.normal.normalized() : s.up;
    if (s.normal.dot(s.up) < 0) s.normal = -s.normal;
    ++b.groundedWheels;
  }

  // Pass 2: suspension and tyre forces, then the spin.
  for (auto& sp : wheels) {
    WheelSlot& s = *sp;
    WheelCollider& w = *s.wheel;
    const float r = std::max(w.radius, 1e-3f);
    const float inertia = std::max(w.mass, 1e-3f) * r * r * 0.5f;
    const float travel = std::max(w.suspensionDistance, 0.0f);
    // A torque that is not a number (a broken scene value) is no torque at all.
    const float motor = std::isfinite(w.motorTorque) ? w.motorTorque : 0;
    const float brake = std::isfinite(w.brakeTorque) ? w.brakeTorque : 0;
    float driveForce = 0;
    if (!s.ground) {
      w.grounded_ = false;
      w.compression_ = 0;
      w.hit_ = WheelHit{};
      if (s.body && s.body->body) w.centerWorld_ = toVec(s.mount - s.up * travel);
      else w.centerWorld_ = w.transform().transformPoint(w.center);
    } else {
      BodySlot& b = *s.body;
      btRigidBody& body = *b.body;
      const bool dynamic = !b.kinematic;
      const float share = static_cast<float>(std::max(1, b.groundedWheels));
      const btVector3 n = s.normal;
      const btVector3 rel = s.point - body.getCenterOfMassPosition();
      const btVector3 v = body.getVelocityInLocalPoint(rel) - toBt(velocityAt(*s.ground, toVec(s.point)));

      // Suspension: spring about its rest point, damper on the closing speed. Neither
      // may pull, and the damper never does more than stop the closing in one step.
      const float closing = -v.dot(s.up);
      const float invNormal = dynamic ? body.computeImpulseDenominator(s.point, n) * share : 0;
      const float stopping = invNormal > 0 ? std::fabs(closing) / (invNormal * dt) : 0;
      float spring = w.suspensionSpring.spring * (s.compression - w.suspensionSpring.targetPosition * travel);
      float damper = std::clamp(w.suspensionSpring.damper * closing, -stopping, stopping);
      float load = spring + damper;
      // Bottomed out: the travel is used up, so the closing speed is taken away at once.
      // Pushed past it, the mount is also eased back out, a fifth of the way each step.
      if (s.compression >= travel) {
        if (closing > 0) load = std::max(load, spring + stopping);
        if (invNormal > 0) load += s.overshoot * 0.2f / (invNormal * dt * dt);
      }
      load = std::max(0.0f, load);
      // The nearest face under a tilted wheel can be the side of a wall or a barrier. The
      // tyre still presses against it (that push keeps a sliding bike off the barrier), but
      // it does not stand on it: no grip along the face, where its drive once rolled the bike
      // up the wall and onto the top; and the wheel counts as off the ground.
      const bool wall = n.getY() < kSteepestGround;

      // Tyre: the contact's slips against the wheel's rolling speed, in the steered frame
      // laid on the ground.
      Vec3 heading = w.steerAngle == 0 ? Vec3::forward() : Quat::angleAxis(w.steerAngle, Vec3::up()) * Vec3::forward();
      btVector3 fwd = body.getWorldTransform().getBasis() * toBt(s.localRot * heading);
      fwd -= n * fwd.dot(n);
      float fx = 0, fy = 0, forwardSlip = 0, sidewaysSlip = 0;
      btVector3 side(0, 0, 0);
      if (!wall && fwd.length2() > 1e-8f) {
        fwd.normalize();
        side = n.cross(fwd);
        const float vl = v.dot(fwd), vs = v.dot(side);
        // The tyre works against the spin the wheel would have at the end of this step
        // from its own torques alone: drive and brake act within the step too, so a slip
        // measured before them would leave each step's drive unopposed, and a light wheel
        // would run away from the road a whole step's drive ahead of it every step.
        const float rolling = braked(w.omega_ + dt / inertia * motor, brake, inertia, dt) * r;
        const float ref = std::max(std::fabs(vl), kSlipReferenceSpeed);
        forwardSlip = (rolling - vl) / ref;
        sidewaysSlip = vs / ref;
        if (dynamic && load > 0) {
          // Sideways, the force is what the curve gives, but never more than would stop the
          // slip within this step; along the wheel it is solved at the step's end.
          float invFwd = body.computeImpulseDenominator(s.point, fwd) * share + r * r / inertia;
          float invSide = body.computeImpulseDenominator(s.point, side) * share;
          float needFy = invSide > 0 ? std::fabs(vs) / (invSide * dt) : 0;
          fx = rollingForce(w.forwardFriction, rolling - vl, ref, load, invFwd * dt);
          fy = -sign(vs) * std::min(w.sidewaysFriction.evaluate(sidewaysSlip) * load, needFy);
          // Together the two cannot grip more than the tyre is pressed down.
          float total = std::sqrt(fx * fx + fy * fy);
          if (total > load) {
            fx *= load / total;
            fy *= load / total;
          }
          // What the tyre reports is the slip left once its force has acted.
          forwardSlip = (rolling - vl - fx * invFwd * dt) / ref;
        }
      }
      if (dynamic) {
        btVector3 force = n * load + fwd * fx + side * fy;
        body.applyForce(force, rel);
        // The ground is pushed back when it is a body of its own.
        if (BodySlot* gb = s.ground->body; gb && gb != &b && gb->body && !gb->kinematic)
          gb->body->applyForce(-force, s.point - gb->body->getCenterOfMassPosition());
      }
      driveForce = fx;
      w.centerWorld_ = toVec(s.mount - s.up * (travel - s.compression));
      if (wall) {
        w.grounded_ = false;
        w.compression_ = 0;
        w.hit_ = WheelHit{};
      } else {
        w.grounded_ = true;
        w.compression_ = s.compression;
        w.hit_.point = toVec(s.point);
        w.hit_.normal = toVec(n);
        w.hit_.forwardDir = toVec(fwd);
        w.hit_.sidewaysDir = toVec(side);
        w.hit_.collider = s.ground->life->alive ? Ref<Collider>(s.ground->collider) : Ref<Collider>();
        w.hit_.force = load;
        w.hit_.forwardSlip = forwardSlip;
        w.hit_.sidewaysSlip = sidewaysSlip;
      }
    }
    // The road's push on the tyre turns the wheel back by the same amount.
    float omega = w.omega_ + dt / inertia * (motor - driveForce * r);
    w.omega_ = braked(omega, brake, inertia, dt);
    if (!std::isfinite(w.omega_)) w.omega_ = 0;
  }
}

}  // namespace physics_detail
}  // namespace engine
