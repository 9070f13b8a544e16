#pragma once
// An animation controller as state: named bool, float and int parameters and triggers
// that the game sets and the front end reads to pose the model, a playback speed, and IK
// goals for hands and feet. Each frame, after the per-frame handlers, every enabled
// animator on an active object runs its IK pass: onAnimatorIK(0) on the components of its
// object, which set the goals for that frame.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine::media {

// The four limbs an IK goal can pin.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Where one limb is pinned and how strongly (weights 0..1).
struct IKGoalState {
  // World-space target of the limb.
  Vec3 position;
  Quat rotation;
  // How strongly the limb is pulled there, 0..1.
  float positionWeight = 0;
  float rotationWeight = 0;
};

// A bool parameter named once, for a component that sets it every frame: after its first
// use with an animator it sets that animator's value without a name search. Used with
// another animator (a spawned copy, a reassigned reference) it finds its slot there and
// keeps that one instead. It holds no reference: an animator that is gone is never touched.
class AnimatorBool {
 public:
  explicit AnimatorBool(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  friend class Animator;
  std::string name_;
  // Identity of the animator `slot_` lives in (0: none yet).
  uint64_t owner_ = 0;
  bool* slot_ = nullptr;
};

class Animator final : public Behaviour<Animator> {
 public:
  // The animation asset the front end poses the model with (scene content).
  std::string controller;
  // Playback speed factor.
  float speed = 1;
  // Whether the IK pass runs for this animator.
  bool ikPass = true;

  // Parameters: a missing one reads false / 0; setting one never declared creates it. Each
  // kind has its own names.
  void setBool(std::string_view name, bool value);
  // The same as by name, without the search once `parameter` knows this animator: a
  // parameter never set is created by the first set, not by making the handle.
  void setBool(AnimatorBool& parameter, bool value) {
    if (parameter.owner_ == identity_.value() && parameter.slot_)
      *parameter.slot_ = value;
    else
      bindAndSet(parameter, value);
  }
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // A trigger stays set until reset (no state machine here consumes it).
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getTrigger(std::string_view name) const;

  // All parameters, for the front end and the scene files.
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& integers() const { return ints_; }
  const std::map<std::string, bool, std::less<>>& triggers() const { return triggers_; }

  // IK goals, meant to be set from onAnimatorIK.
  void setIKPosition(AvatarIKGoal goal, Vec3 position);
  void setIKRotation(AvatarIKGoal goal, Quat rotation);
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 getIKPosition(AvatarIKGoal goal) const { return ik(goal).position; }
  Quat getIKRotation(AvatarIKGoal goal) const { return ik(goal).rotation; }
  float getIKPositionWeight(AvatarIKGoal goal) const { return ik(goal).positionWeight; }
  float getIKRotationWeight(AvatarIKGoal goal) const { return ik(goal).rotationWeight; }
  const IKGoalState& ik(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)]; }
  // Head look-at target and weight.
  void setLookAtPosition(Vec3 p) { lookAt_ = p; }
  void setLookAtWeight(float w) { lookAtWeight_ = clamp01(w); }
  Vec3 lookAtPosition() const { return lookAt_; }
  float lookAtWeight() const { return lookAtWeight_; }
  // IK passes run so far.
  long long ikPasses() const { return ikPasses_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimatorSystem;
  IKGoalState& goal(AvatarIKGoal g) { return goals_[static_cast<int>(g)]; }
  // setBool through a handle that does not know this animator yet.
  void bindAndSet(AnimatorBool& parameter, bool value);
  // A number no other animator in the process has, not even a copy of this one (a copy
  // has its own parameter storage), so a handle can tell whose slot it holds. Taken again
  // when the parameters are assigned over, since their storage is then rebuilt.
  class Identity {
   public:
    Identity() : value_(next()) {}
    Identity(const Identity&) : value_(next()) {}
    Identity& operator=(const Identity&) {
      value_ = next();
      return *this;
    }
    uint64_t value() const { return value_; }

   private:
    static uint64_t next() {
      static std::atomic<uint64_t> counter{0};
      return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    uint64_t value_;
  };
  Identity identity_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> triggers_;
  IKGoalState goals_[4];
  Vec3 lookAt_;
  float lookAtWeight_ = 0;
  long long ikPasses_ = 0;
};

// Runs the animators' IK passes after the per-frame handlers (step 4 of the frame).
class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(World& world) : System(world) {}
  void afterUpdate(float dt) override;
  // Animators register while enabled.
  void add(Animator& a);
  void remove(Animator& a);

 private:
  std::vector<Ref<Animator>> animators_;  // creation order
};

}  // namespace engine::media
