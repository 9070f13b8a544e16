#pragma once
// A rider figure made of shapes (head, torso, upper and lower arms and legs) posed from its
// animator's parameters and IK goals. It stands in for skeletal animation: "speed" tucks
// the torso forward, "right" leans it into the turn, "grounded" off loosens the figure into
// an airborne pose; then hands and feet reach for the IK goals (by their weights) through
// two-bone IK, elbows bending back and out, knees forward.
//
// It sits on the rider's root object beside the Animator, and the limb objects are direct
// children of that root, so a limb's pose is its local pose. It poses in the animator's
// IK pass: a disabled animator (a rider thrown off as a ragdoll) leaves the limbs to the
// physics. A component elsewhere that sets the goals (the one driving the rider) can hook
// into the same pass with setIKSource; it runs just before the pose is solved.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/media/animator.h"

namespace engine::media {

// Where the figure's joints came to lie in the last pose, in the rider root's frame.
struct RiderJoints {
  Vec3 hips, neck, head;
  Vec3 shoulder[2], elbow[2], hand[2];  // [0] left, [1] right
  Vec3 hip[2], knee[2], foot[2];
};

class RiderPose : public Behaviour<RiderPose> {
 public:
  // The limb objects (children of this object). Any may be missing; the others still pose.
  ObjectRef head, torso;
  ObjectRef upperArmLeft, lowerArmLeft, upperArmRight, lowerArmRight;
  ObjectRef upperLegLeft, lowerLegLeft, upperLegRight, lowerLegRight;
  // Sizes, metres: the figure's proportions.
  float torsoLength = 0.55f;
  float headSize = 0.22f;
  float shoulderWidth = 0.36f;
  float hipWidth = 0.24f;
  float upperArm = 0.3f, lowerArm = 0.3f;
  float upperLeg = 0.42f, lowerLeg = 0.42f;
  // Forward lean of the torso at rest and added at full tuck, degrees.
  float restLean = 15;
  float tuckLean = 30;
  // "speed" at which the tuck is full.
  float tuckSpeed = 120;
  // Side lean per unit of "right", degrees (positive "right" leans to the right).
  float leanPerRight = 12;
  // How fast the airborne pose blends in and out, per second.
  float airBlendRate = 5;

  // The component whose onAnimatorIK sets this rider's goals before each pose (not saved).
  void setIKSource(Component* source) { source_.ref = Ref<Component>(source); }
  const RiderJoints& joints() const { return joints_; }
  // A joint of the last pose in world space.
  Vec3 worldPoint(Vec3 local) const;
  // 0 seated, 1 fully airborne.
  float airBlend() const { return air_; }

  void onAnimatorIK(int layer) override;
  // Poses the figure from the animator's current parameters and goals (the IK pass).
  void pose(const Animator& animator, float dt);

 private:
  // A reference that a copy does not take along: a template's copy hooks up its own source.
  struct Uncopied {
    Ref<Component> ref;
    Uncopied() = default;
    Uncopied(const Uncopied&) {}
    Uncopied& operator=(const Uncopied&) {
      ref = {};
      return *this;
    }
  };
  Vec3 reach(const Animator& a, AvatarIKGoal goal, Vec3 rest) const;
  void place(const ObjectRef& limb, Vec3 from, Vec3 to, Vec3 up);

  Uncopied source_;
  RiderJoints joints_{};
  float air_ = 0;
};

}  // namespace engine::media
