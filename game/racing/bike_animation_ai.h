#pragma once
// `BikeAnimationAI`: the opponent's rider. Every frame it feeds the rider's animator
// ("speed", "right", "grounded") from the motorbike, pins hands and feet to the grips and
// pegs in the IK pass, and probes ahead for a crash: above 50 speed units a probe hit
// throws the rider off as a ragdoll and marks the motorbike crashed; after the rest time
// the rider is back in the saddle and the motorbike is pushed up once and set upright on
// its heading.
//
// It sits on the motorbike's root object (its "root" is the motorbike). The rider figure
// (`player`) carries the Animator and a RiderPose, which calls this component's IK pass
// just before it poses the figure.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
namespace media {
class Animator;
class AudioSource;
}  // namespace media
namespace scene {
class Fields;
}
}  // namespace engine

namespace game {

class AIBikeControl;

// The grips and pegs the rider's hands and feet hold.
struct IKPointsClass {
  engine::ObjectRef rightHand, leftHand, rightFoot, leftFoot;
  void fields(engine::scene::Fields& f);
};

class BikeAnimationAI : public engine::Behaviour<BikeAnimationAI> {
 public:
  // The rider's animator (from `player`).
  engine::Ref<engine::media::Animator> animator;
  // Hands and feet follow IKPoints.
  bool ikActive = false;
  // Seconds the rider lies after a crash.
  float RestTime = 5;
  IKPointsClass IKPoints;
  // The motorbike (AIBikeControl and the rigid body).
  engine::ObjectRef myBike;
  // The rider figure: animator, ragdoll bodies and colliders.
  engine::ObjectRef player;
  // Origin and heading of the crash probe.
  engine::ObjectRef eventPoint;
  // Played when the rider is thrown off (its object's first sound source).
  engine::Ref<engine::media::AudioSource> crashSound;
  engine::Ref<engine::Rigidbody> bikeRigidbody;
  engine::Ref<AIBikeControl> BikeScript;
  engine::Vec3 myPosition{};
  engine::Quat myRotation;
  float timer = 0;
  float steer = 0;
  float speed = 0;
  float groundedTime = 0;
  bool grounded = true;

  // Speed above which a probe hit throws the rider off.
  static constexpr float kCrashSpeed = 50;
  // Length of the probe ray.
  static constexpr float kProbeLength = 1;
  // The upward push on recovery (a continuous force, added once).
  static constexpr float kRecoveryPush = 10000;

  // On: the rider's bodies go dynamic and its colliders on (the ragdoll). Off: kinematic
  // and colliders off.
  void DisableRagdoll(bool active);
  // False when a required reference was missing at set-up (logged once): the rider stays
  // as it is.
  bool ready() const { return ready_; }

  void awake() override;
  void update() override;
  void onAnimatorIK(int layer) override;

 private:
  bool probeHit();
  void throwOff();
  void recover();
  bool ready_ = false;
};

}  // namespace game
