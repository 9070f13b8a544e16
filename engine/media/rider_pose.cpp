/*
 * Computes a rider figure, between seated and airborne, from animator values in each IK pass and
 * moves the limb objects to fit. onAnimatorIK() first lets an outside source set its goals; pose()
 * then works out torso, shoulders and hips, picks a target for each hand and foot through reach(),
 * and has solveTwoBone() find the elbows and knees. Joints are in the root's frame with the hips
 * at its origin, and are stored in joints_ before place() lays the shapes between them. air_
 * carries over between passes, so the airborne blend depends on dt.
 */
#include "engine/media/rider_pose.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/media/two_bone_ik.h"

namespace engine::media {

Vec3 RiderPose::worldPoint(Vec3 local) const { return transform().transformPoint(local); }

void RiderPose::onAnimatorIK(int layer) {
  // The source goes first because pose() reads the goals it sets.
  Component* src = source_.ref.get();
  // A source on this object already had the pass from the animator itself.
  if (src && &src->gameObject() != &gameObject()) src->onAnimatorIK(layer);
  Animator* a = gameObject().getComponent<Animator>();
  if (a) pose(*a, world().time().deltaTime);
}

Vec3 RiderPose::reach(const Animator& a, AvatarIKGoal goal, Vec3 rest) const {
  const IKGoalState& g = a.ik(goal);
  if (g.positionWeight <= 0) return rest;
  // Goals come in world space while joints are root-local, hence the conversion; a weight of 0.5
  // puts the target halfway between rest and goal.
  return lerp(rest, transform().inverseTransformPoint(g.position), g.positionWeight);
}

void RiderPose::place(const ObjectRef& limb, Vec3 from, Vec3 to, Vec3 up) {
  GameObject* o = limb.get();
  if (!o) return;
  Vec3 along = to - from;
  Transform& t = o->transform();
  // Centres the shape between its two joints; it is moved and turned but not stretched. Joints
  // that coincide give no direction, so the old rotation stays.
  t.setLocalPosition((from + to) * 0.5f);
  // Limb shapes are long along their own Z axis.
  if (along.sqrLength() > 1e-10f) t.setLocalRotation(Quat::lookRotation(along, up));
}

void RiderPose::pose(const Animator& a, float dt) {
  const bool grounded = a.getBool("grounded");
  // At the default rate of 5 a full blend takes 0.2 s either way; the limits stop it at 0 and 1.
  air_ = grounded ? std::max(0.0f, air_ - airBlendRate * dt) : std::min(1.0f, air_ + airBlendRate * dt);
  // Uses the absolute speed, so a negative one tucks too; the floor on tuckSpeed avoids dividing
  // by zero.
  const float tuck = clamp01(std::fabs(a.getFloat("speed")) / std::max(tuckSpeed, 1e-3f));
  // With the defaults, speed 60 gives a tuck of 0.5 and a lean of 15 + 30 * 0.5 = 30 degrees, cut
  // to 12 when fully airborne.
  const float lean = (restLean + tuckLean * tuck) * (1 - 0.6f * air_);
  const float side = clamp(a.getFloat("right"), -1.5f, 1.5f) * leanPerRight;
  // Pitch forward about X, then roll into the turn (a positive Z roll leans left).
  const Quat torsoTurn = Quat::euler(0, 0, -side) * Quat::euler(lean, 0, 0);
  const Vec3 up = torsoTurn * Vec3::up();
  const Vec3 right = torsoTurn * Vec3::right();

  RiderJoints j{};
  j.hips = {};
  j.neck = j.hips + up * torsoLength;
  j.head = j.neck + up * (headSize * 0.6f);
  const float shoulderHalf = shoulderWidth * 0.5f, hipHalf = hipWidth * 0.5f;
  for (int s = 0; s < 2; ++s) {
    const float sign = s == 0 ? -1.0f : 1.0f;
    j.shoulder[s] = j.neck - up * 0.05f + right * (sign * shoulderHalf);
    // Hips follow the root's own right axis, unlike the shoulders, so the legs' upper ends stay
    // put while the torso leans.
    j.hip[s] = j.hips + Vec3::right() * (sign * hipHalf);
    // Seated reach: hands forward and a little down to the bars, feet down to the pegs.
    Vec3 handRest = j.shoulder[s] + Vec3{sign * 0.05f, -0.2f, 0.45f};
    Vec3 footRest = j.hip[s] + Vec3{sign * 0.06f, -0.55f, 0.2f};
    // Airborne: arms thrown out and up, legs hanging back and apart.
    Vec3 handAir = j.shoulder[s] + Vec3{sign * 0.4f, 0.25f, 0.05f};
    Vec3 footAir = j.hip[s] + Vec3{sign * 0.25f, -0.6f, -0.25f};
    handRest = lerp(handRest, handAir, air_);
    footRest = lerp(footRest, footAir, air_);
    const AvatarIKGoal handGoal = s == 0 ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand;
    const AvatarIKGoal footGoal = s == 0 ? AvatarIKGoal::LeftFoot : AvatarIKGoal::RightFoot;
    // Elbows bend back, down and out; knees forward and a little out.
    TwoBoneSolution arm = solveTwoBone(j.shoulder[s], upperArm, lowerArm, reach(a, handGoal, handRest),
                                       Vec3{sign * 0.5f, -0.6f, -1});
    TwoBoneSolution leg = solveTwoBone(j.hip[s], upperLeg, lowerLeg, reach(a, footGoal, footRest),
                                       Vec3{sign * 0.3f, 0, 1});
    j.elbow[s] = arm.mid;
    j.hand[s] = arm.end;
    j.knee[s] = leg.mid;
    j.foot[s] = leg.end;
  }
  joints_ = j;

  // Forward is the reference axis here because the torso runs along its own up, and a reference
  // parallel to the direction would leave the roll undefined.
  place(torso, j.hips, j.neck, Vec3::forward());
  if (GameObject* h = head.get()) {
    h->transform().setLocalPosition(j.head);
    h->transform().setLocalRotation(torsoTurn);
  }
  place(upperArmLeft, j.shoulder[0], j.elbow[0], up);
  place(lowerArmLeft, j.elbow[0], j.hand[0], up);
  place(upperArmRight, j.shoulder[1], j.elbow[1], up);
  place(lowerArmRight, j.elbow[1], j.hand[1], up);
  place(upperLegLeft, j.hip[0], j.knee[0], Vec3::forward());
  place(lowerLegLeft, j.knee[0], j.foot[0], Vec3::forward());
  place(upperLegRight, j.hip[1], j.knee[1], Vec3::forward());
  place(lowerLegRight, j.knee[1], j.foot[1], Vec3::forward());
}

}  // namespace engine::media

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::media::RiderPose, "RiderPose") {
  f.field("head", c.head);
  f.field("torso", c.torso);
  f.field("upperArmLeft", c.upperArmLeft);
  f.field("lowerArmLeft", c.lowerArmLeft);
  f.field("upperArmRight", c.upperArmRight);
  f.field("lowerArmRight", c.lowerArmRight);
  f.field("upperLegLeft", c.upperLegLeft);
  f.field("lowerLegLeft", c.lowerLegLeft);
  f.field("upperLegRight", c.upperLegRight);
  f.field("lowerLegRight", c.lowerLegRight);
  f.field("torsoLength", c.torsoLength);
  f.field("headSize", c.headSize);
  f.field("shoulderWidth", c.shoulderWidth);
  f.field("hipWidth", c.hipWidth);
  f.field("upperArm", c.upperArm);
  f.field("lowerArm", c.lowerArm);
  f.field("upperLeg", c.upperLeg);
  f.field("lowerLeg", c.lowerLeg);
  f.field("restLean", c.restLean);
  f.field("tuckLean", c.tuckLean);
  f.field("tuckSpeed", c.tuckSpeed);
  f.field("leanPerRight", c.leanPerRight);
  f.field("airBlendRate", c.airBlendRate);
}
