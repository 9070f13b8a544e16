/*
 * Keeps a rider on a motorbike, throws him off when a probe ray meets an obstacle at speed, and
 * seats him again after a rest. awake() gathers the references and the seat pose; update() then
 * runs the timer, the crash probe and the recovery before passing speed, steering and ground
 * contact to the animator. onAnimatorIK() pins hands and feet to the motorbike, using the signed
 * speed update() stored. The timer links the two states: a crash sets it, and at zero the rider is
 * put back on the seat every frame.
 */
#include "game/racing/bike_animation_ai.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/rider_pose.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/fields.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"

namespace game {
namespace {

using engine::media::AvatarIKGoal;

// Climbs to the topmost parent; an object without a parent is its own root. Two objects belong to
// the same hierarchy exactly when their roots are the same object.
const engine::GameObject& rootOf(const engine::GameObject& o) {
  const engine::GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}

}  // namespace

void IKPointsClass::fields(engine::scene::Fields& f) {
  f.field("rightHand", rightHand);
  f.field("leftHand", leftHand);
  f.field("rightFoot", rightFoot);
  f.field("leftFoot", leftFoot);
}

void BikeAnimationAI::awake() {
  engine::GameObject* bike = myBike.get();
  engine::GameObject* rider = player.get();
  // The chain stops at the first missing part, and its order matters: the component checks
  // dereference the motorbike and the rider, which the first two tests have shown to exist.
  const char* missing = nullptr;
  if (!bike) missing = "motorbike (myBike)";
  else if (!rider) missing = "rider (player)";
  else if (!bike->getComponent<AIBikeControl>()) missing = "AIBikeControl on the motorbike";
  else if (!bike->getComponent<engine::Rigidbody>()) missing = "rigid body on the motorbike";
  else if (!rider->getComponent<engine::media::Animator>()) missing = "Animator on the rider";
  else if (!eventPoint) missing = "crash probe point (eventPoint)";
  if (missing) {
    engine::log::error("BikeAnimationAI on \"" + gameObject().path() + "\": no " + missing +
                       "; the rider stays as it is.");
    return;
  }
  BikeScript = engine::Ref<AIBikeControl>(bike->getComponent<AIBikeControl>());
  animator = engine::Ref<engine::media::Animator>(rider->getComponent<engine::media::Animator>());
  // The seat pose, local to the rider's parent at this moment. recover() applies it under the
  // motorbike's MainBody, so it marks the same seat only if the rider starts out as a child of
  // that body.
  myPosition = rider->transform().localPosition();
  myRotation = rider->transform().localRotation();
  // The figure's pose runs in the animator's pass; the goals must be set just before it.
  if (auto* pose = rider->getComponent<engine::media::RiderPose>()) pose->setIKSource(this);
  ready_ = true;
  DisableRagdoll(true);
  bikeRigidbody = engine::Ref<engine::Rigidbody>(bike->getComponent<engine::Rigidbody>());
}

// Read the argument, not the name: true lets the rider's bodies move under physics and turns his
// colliders on, while false makes the bodies kinematic and turns the colliders off. throwOff()
// passes true and recover() passes false.
void BikeAnimationAI::DisableRagdoll(bool active) {
  engine::GameObject* rider = player.get();
  if (!rider) return;
  for (engine::Rigidbody* rb : rider->getComponentsInChildren<engine::Rigidbody>()) rb->isKinematic = !active;
  for (engine::Collider* c : rider->getComponentsInChildren<engine::Collider>(true)) c->setEnabled(active);
}

bool BikeAnimationAI::probeHit() {
  engine::GameObject* probe = eventPoint.get();
  if (!probe) return false;
  const engine::Transform& t = probe->transform();
  // On the ground the ray goes straight ahead. In the air it dips 0.25 down for each 1 forward,
  // about 14 degrees, to meet what the motorbike is coming down on.
  const engine::Vec3 heading = BikeScript->grounded ? t.forward() : t.transformDirection({0, -0.25f, 1}).normalized();
  engine::RaycastHit hit;
  if (!world().system<engine::PhysicsWorld>().raycast(t.position(), heading, hit, kProbeLength)) return false;
  // Written as a negated comparison so that a speed that is not a number counts as no crash.
  if (!(BikeScript->speed > kCrashSpeed)) return false;
  // A hit within this component's own hierarchy is ignored, or the motorbike's own parts could set
  // off a crash.
  return hit.collider && &rootOf(hit.collider->gameObject()) != &rootOf(gameObject());
}

// Can run on several frames of one crash. The sound and the detaching happen only while the rider
// still has a parent, but each further hit starts the rest time again.
void BikeAnimationAI::throwOff() {
  engine::GameObject* rider = player.get();
  if (rider->parent()) {
    if (engine::media::AudioSource* s = crashSound.get()) s->play();
    rider->setParent(nullptr);
  }
  DisableRagdoll(true);
  // With the animator off, update() stops before the animation values and onAnimatorIK() does
  // nothing, so the pose is left to physics.
  animator->setEnabled(false);
  BikeScript->crash = true;
  timer = RestTime;
}

// Runs on every frame the timer stands at zero, not just once after a crash, so the seating steps
// must be harmless to repeat. The push and the righting of the motorbike depend on `crash` and
// happen once.
void BikeAnimationAI::recover() {
  engine::GameObject* rider = player.get();
  animator->setEnabled(true);
  DisableRagdoll(false);
  if (engine::GameObject* body = BikeScript->bikeSetting.MainBody.get()) {
    if (rider->parent() != body) rider->setParent(body, false);
    rider->transform().setLocalPosition(myPosition);
    rider->transform().setLocalRotation(myRotation);
  }
  if (BikeScript->crash) {
    if (engine::Rigidbody* rb = bikeRigidbody.get()) {
      rb->AddForce(engine::Vec3::up() * kRecoveryPush, engine::ForceMode::Force);
      // Keeps only the heading: a lean of 70 degrees at heading 120 becomes upright at heading
      // 120.
      rb->MoveRotation(engine::Quat::euler(0, transform().eulerAngles().y, 0));
    }
    BikeScript->crash = false;
  }
}

void BikeAnimationAI::update() {
  if (!ready_ || !BikeScript || !animator || !player) return;
  const float dt = world().time().deltaTime;
  if (timer != 0) timer = racing::stepToward(timer, 0, dt);
  // The probe comes before the recovery, so a hit in this frame sets the timer to RestTime first
  // and, unless that is zero, the rider is not seated again at once.
  if (probeHit()) throwOff();
  if (timer == 0) recover();
  if (!animator->enabled()) return;

  const AIBikeControl& bike = *BikeScript;
  // `grounded` still holds the previous frame's value here; it is brought up to date just below.
  if (bike.speed > kCrashSpeed && grounded) steer = bike.steer;
  else steer = racing::stepToward(steer, 0, dt * 10);
  if (bike.grounded) {
    grounded = true;
    groundedTime = 2;
  } else {
    // A short hop does not count as leaving the ground: from 2, falling by 10 a second, this runs
    // out after about 0.2 seconds, and only then does `grounded` turn false.
    groundedTime = racing::stepToward(groundedTime, 0, dt * 10);
    if (groundedTime == 0) grounded = false;
  }
  // Reversing is shown as a negative speed, which onAnimatorIK() tests as well: 3 backwards in
  // gear 0 becomes -3.
  speed = bike.currentGear <= 0 && bike.Backward ? -bike.speed : bike.speed;
  animator->setFloat("speed", speed);
  animator->setFloat("right", steer);
  animator->setBool("grounded", grounded);
}

void BikeAnimationAI::onAnimatorIK(int) {
  engine::media::Animator* a = animator.get();
  if (!a || !a->enabled()) return;
  if (!ikActive) {
    a->setIKPositionWeight(AvatarIKGoal::RightHand, 0);
    a->setIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  // All four goals start at full weight; leaveToThePose() takes it back from those not pinned, so
  // every path out from here on has to end with that call.
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
    a->setIKPositionWeight(g, 1);
    a->setIKRotationWeight(g, 1);
  }
  bool set[4] = {};
  const auto pin = [a, &set](AvatarIKGoal g, const engine::ObjectRef& node) {
    if (engine::GameObject* n = node.get()) {
      a->setIKPosition(g, n->transform().position());
      a->setIKRotation(g, n->transform().rotation());
      set[static_cast<int>(g)] = true;
    }
  };
  // A goal this pass leaves alone is meant to follow the rider's own pose (the foot down
  // when slow, the hands off the bars backwards). Our animator keeps a goal's last position
  // instead: the world origin at first, later a peg the motorbike has long left, and at
  // full weight the limb reached for it. Such a goal gets no weight until it is set again.
  const auto leaveToThePose = [a, &set]() {
    for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
      if (set[static_cast<int>(g)]) continue;
      a->setIKPositionWeight(g, 0);
      a->setIKRotationWeight(g, 0);
    }
  };
  pin(AvatarIKGoal::LeftHand, IKPoints.leftHand);
  // In reverse at 1 or faster only the left hand stays pinned; the right hand and both feet are
  // released.
  if (speed <= -1) return leaveToThePose();
  pin(AvatarIKGoal::RightHand, IKPoints.rightHand);
  pin(AvatarIKGoal::RightFoot, IKPoints.rightFoot);
  // At 20 the left foot is released to the rider's pose; at 31 it is pinned like the right one.
  if (BikeScript && BikeScript->speed > 30) pin(AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
  leaveToThePose();
}

}  // namespace game

RODADUA_COMPONENT(game::BikeAnimationAI, "BikeAnimationAI") {
  f.field("ikActive", c.ikActive);
  f.field("RestTime", c.RestTime);
  f.field("IKPoints", c.IKPoints);
  f.field("myBike", c.myBike);
  f.field("player", c.player);
  f.field("eventPoint", c.eventPoint);
  f.field("crashSound", c.crashSound);
}
