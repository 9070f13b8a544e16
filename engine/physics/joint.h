#pragma once
// Joints between two rigid bodies, for ragdolls: a ball joint, a cone-twist joint (a
// shoulder or hip: swing inside a cone about the twist axis, limited twist about it) and a
// hinge with limits (an elbow or knee). The joint sits on the object of one body and names
// the other; its anchor and axis are in its own object's frame, and the limits count from
// the pose the two bodies have when the joint takes hold.
//
// A joint holds only while at least one of its bodies is dynamic: a figure whose limbs are
// all kinematic is posed by code, and the joint takes hold again (from the pose of that
// moment) when the limbs go dynamic. The two bodies do not collide with each other while
// joined, unless `enableCollision` is set.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody;

enum class JointKind { Ball, ConeTwist, Hinge };

class Joint : public Behaviour<Joint> {
 public:
  JointKind kind = JointKind::ConeTwist;
  // The other body (a parent limb); the joint holds this object's body to it.
  Ref<Rigidbody> connectedBody;
  // Where the two are joined, in this object's frame.
  Vec3 anchor{};
  // Twist axis (cone-twist) or hinge axis, in this object's frame.
  Vec3 axis{1, 0, 0};
  // Cone-twist: largest swing away from the axis, and largest twist about it, degrees.
  float swingLimit = 45;
  float twistLimit = 20;
  // Hinge: the bend range, degrees, from the pose at which the joint took hold.
  float lowerLimit = -90;
  float upperLimit = 0;
  bool enableCollision = false;

  Joint();
  Joint(const Joint& o);
  ~Joint() override;
  Joint& operator=(const Joint&) = delete;

  // Whether the joint held the bodies in the last physics step.
  bool holding() const { return holding_; }
  // The world position of the anchor as seen from the connected body (where the two
  // halves of the joint meet when it holds), or this object's anchor without one.
  Vec3 connectedAnchorWorld() const;

  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  // The Bullet side (joint.cpp).
  struct Built;

 private:
  friend class JointSystem;
  std::unique_ptr<Built> built_;
  bool holding_ = false;
};

}  // namespace engine
