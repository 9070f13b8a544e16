#pragma once
// `AIBikeControl`: one motorbike, driver and vehicle in one component. The driver side
// writes the requests (`accel`, `steer`, `brake`, `shift`); the vehicle side turns them into
// wheel physics each physics step (gearbox, engine speed and torque, braking grip, steering,
// boost, wheel spin and visual suspension) and into lean, wheelie and an upright-keeping
// correction each frame; the effects follow the same state (brake lights, engine layers,
// gear click, boost, ground dust and skid sounds, impact thud). The player's own motorbike
// is this component fed through GetInput.
//
// Split by concern: ai_bike_setup.cpp (set-up, fields), bike_gearbox.cpp, bike_step.cpp
// (per step), bike_wheel_turn.cpp (one wheel's turn of the step), bike_frame.cpp (per
// frame), bike_driver.cpp (the waypoint driving, the start signal and the handlebar
// operations), bike_effects.cpp and bike_ground_effects.cpp.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/racing/bike_records.h"

namespace engine {
class Collider;
struct WheelHit;
}

namespace game {

class AIBikeControl : public engine::Behaviour<AIBikeControl> {
 public:
  // --- driver ---
  // The loop of waypoints, in driving order.
  std::vector<engine::ObjectRef> waypoints;
  engine::ObjectRef targetWaypoint;
  int targetWaypointIndex = 0;
  float minDistance = 0.1f;
  int lastWaypointIndex = 0;
  // Racing driver switched on.
  bool BotKebut = false;
  float jarak = 0;
  // Handlebar rate, units of `steer` per second.
  float kecepatanBelok = 2;
  engine::Quat _lookRotation;
  engine::Vec3 _direction{};
  ControlModeAI controlMode = ControlModeAI::simple;
  // The motorbike accepts requests; off, every step clears them.
  bool activeControl = false;
  // The object carrying the race scene's GameManagerRace: its start signal lets the
  // driver go.
  engine::ObjectRef gameManagerInGame;

  // --- vehicle ---
  BikeWheels bikeWheels;
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  // Ground effect object of each wheel (slots 0 front, 1 back).
  std::array<engine::ObjectRef, 4> Particle;
  BikeSetting bikeSetting;
  engine::Quat SteerRotation;
  bool grounded = true;
  float MotorRotation = 0;
  bool crash = false;
  float steer = 0;
  bool brake = false;
  float slip = 0;
  bool Backward = false;
  float steer2 = 0;
  float accel = 0;
  bool shifmotor = false;
  float curTorque = 100;
  float powerShift = 100;
  bool shift = false;
  float flipRotate = 0;
  float speed = 0;
  std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                     1.0f, 0.95f, 0.8f, 0.7f, 0.6f, 0.5f, 0.45f, 0.4f,
                                     0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
  float efficiencyTableStep = 250;
  float shiftDelay = 0;
  int currentGear = 0;
  bool NeutralGear = true;
  float motorRPM = 0;
  float wantedRPM = 0;
  float w_rotate = 0;
  engine::Ref<engine::Rigidbody> myRigidbody;
  bool shifting = false;
  float Wheelie = 0;
  engine::Quat deltaRotation1, deltaRotation2;
  std::array<WheelComponent, 2> wheels;

  // --- effects ---
  float Pitch = 1;
  float PitchDelay = 0;
  float shiftTime = 0;

  // One gear up or down, subject to the shift delay.
  void ShiftUp();
  void ShiftDown();
  // The player's (or a designer event's) requests: steer = h, accel = v.
  void GetInput(float h, float v);
  // Handlebar operations for on-screen controls.
  void BelokKiri();
  void BelokKanan();
  void Lurusin();
  void BelokKananTajam();
  // The per-frame driving decision: turn toward the target, move the target on when near,
  // and ask for throttle, brake, boost and handlebar by the distance left.
  void Maju();
  // Re-reads the target from targetWaypointIndex, wrapping past the end.
  void UpdateTargetWaypoint();
  // At or within minDistance the target moves on by one.
  void CheckDistanceToWaypoint(float currentDistance);
  // The race manager's start signal; false (said once in the log) without a race manager.
  bool raceStarted();

  // False when a required reference was missing at set-up (logged once): the motorbike
  // then does nothing.
  bool ready() const { return ready_; }
  // The gear ratio in use (0 for an index outside `gears`).
  float gearRatio() const;

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  // The driver's parts of the set-up and of the per-frame work (bike_driver.cpp); each
  // runs before the vehicle's part.
  void driverSetUp();
  void driverFrame();
  // The motorbike is left without a target, with one log line saying why.
  void loseTarget(const std::string& why);

  WheelComponent SetWheelComponent(engine::GameObject& wheel, engine::GameObject& axle, bool drive,
                                   float maxSteer);
  bool checkReferences();
  void automaticGearbox();
  // Step 8 for one wheel; `sum`/`count` gather the driven wheels' engine speeds.
  void wheelTurn(int index, float dt, float& sum, int& count);
  void brakeAndSlip(int index, WheelComponent& w, engine::WheelCollider& wc);
  void boostTurn(float dt);
  void groundContact(int index, WheelComponent& w, engine::WheelCollider& wc, float dt);
  void torqueAndSteer(float efficiency);

  // --- effects (bike_effects.cpp, bike_ground_effects.cpp) ---
  void playGearChange();
  void brakeLightsStep();
  void boostEffects(bool boosting, float dt);
  void groundEffects(int index, const engine::WheelHit& hit, float dt);
  void contactEffects(int index, bool onGround);
  void engineSound();

  bool ready_ = false;
  // Looked up once: the visual wheels' crash colliders, and each ground effect's parts.
  std::array<engine::Ref<engine::Collider>, 2> visualColliders_;
  std::array<engine::Ref<engine::media::ParticleSystem>, 2> effectParticles_;
  std::array<engine::Ref<engine::media::AudioSource>, 2> effectSounds_;
  // Ground contact of each wheel in the last step: skid marks switch on changes only.
  std::array<int, 2> lastContact_{-1, -1};
  // The race manager found behind gameManagerInGame, looked up again when that changes.
  engine::ObjectRef managerFrom_;
  // (a GameManagerRace, held as its base so this header needs no race manager).
  engine::Ref<engine::Component> manager_;
  // What the last warning about the start signal said (0: none), so it is said once.
  int signalWarning_ = 0;
};

}  // namespace game
