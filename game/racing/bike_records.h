#pragma once
// The designer records of a motorbike: its wheels and wheel setting, its tuning, its
// surface table, and the lights, sounds and particles that show its state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/physics/wheel_collider.h"

namespace game {

// How the control gate treats the requests: `simple` creeps the throttle up every step,
// `AIMode` uses the requests as they are.
enum class ControlModeAI : int32_t { simple = 1, AIMode = 2 };

// One setting for both wheels.
struct WheelSetting {
  float Radius = 0.3f;
  // The wheel's mass.
  float Weight = 1000;
  // Suspension travel; also half the range of the visual axle movement.
  float Distance = 0.2f;
  template <class F>
  void fields(F& f) {
    f.field("Radius", Radius);
    f.field("Weight", Weight);
    f.field("Distance", Distance);
  }
};

// The visual wheels (each with a collider, used only while crashed) and their axles.
struct ConnectWheel {
  engine::ObjectRef wheelFront, wheelBack;
  engine::ObjectRef AxleFront, AxleBack;
  template <class F>
  void fields(F& f) {
    f.field("wheelFront", wheelFront);
    f.field("wheelBack", wheelBack);
    f.field("AxleFront", AxleFront);
    f.field("AxleBack", AxleBack);
  }
};

struct BikeWheels {
  ConnectWheel wheels;
  WheelSetting setting;
  template <class F>
  void fields(F& f) {
    f.field("wheels", wheels);
    f.field("setting", setting);
  }
};

// One row of the surface table: what rolling and skidding on ground of this tag looks and
// sounds like.
struct HitGround {
  std::string tag = "street";
  // Rolling on it raises dust at speed.
  bool grounded = false;
  engine::media::AudioClip brakeSound;
  engine::media::AudioClip groundSound;
  engine::Color brakeColor = engine::Color::white();
  template <class F>
  void fields(F& f) {
    f.field("tag", tag);
    f.field("grounded", grounded);
    f.field("brakeSound", brakeSound);
    f.field("groundSound", groundSound);
    f.field("brakeColor", brakeColor);
  }
};

// The tuning of a motorbike.
struct BikeSetting {
  bool showNormalGizmos = false;
  std::vector<HitGround> hitGround;
  // The visible body: leans and lifts its front; the rider sits on it.
  engine::ObjectRef MainBody;
  // The handlebar; required.
  engine::ObjectRef bikeSteer;
  float maxWheelie = 40;
  float speedWheelie = 30;
  float slipBrake = 3;
  float springs = 35000;
  float dampers = 4000;
  float bikePower = 120;
  float shiftPower = 150;
  float brakePower = 8000;
  engine::Vec3 shiftCentre{0, -0.6f, 0};
  float maxSteerAngle = 30;
  float maxTurn = 1.5f;
  float shiftDownRPM = 1500;
  float shiftUpRPM = 4000;
  float idleRPM = 700;
  float stiffness = 1;
  bool automaticGear = true;
  // Index 0 reverse, 1 to 5 forward.
  std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
  float LimitBackwardSpeed = 60;
  float LimitForwardSpeed = 220;
  template <class F>
  void fields(F& f) {
    f.field("showNormalGizmos", showNormalGizmos);
    f.field("hitGround", hitGround);
    f.field("MainBody", MainBody);
    f.field("bikeSteer", bikeSteer);
    f.field("maxWheelie", maxWheelie);
    f.field("speedWheelie", speedWheelie);
    f.field("slipBrake", slipBrake);
    f.field("springs", springs);
    f.field("dampers", dampers);
    f.field("bikePower", bikePower);
    f.field("shiftPower", shiftPower);
    f.field("brakePower", brakePower);
    f.field("shiftCentre", shiftCentre);
    f.field("maxSteerAngle", maxSteerAngle);
    f.field("maxTurn", maxTurn);
    f.field("shiftDownRPM", shiftDownRPM);
    f.field("shiftUpRPM", shiftUpRPM);
    f.field("idleRPM", idleRPM);
    f.field("stiffness", stiffness);
    f.field("automaticGear", automaticGear);
    f.field("gears", gears);
    f.field("LimitBackwardSpeed", LimitBackwardSpeed);
    f.field("LimitForwardSpeed", LimitForwardSpeed);
  }
};

// One wheel as the vehicle keeps it (built at set-up).
struct WheelComponent {
  engine::ObjectRef wheel;
  engine::ObjectRef axle;
  engine::Ref<engine::WheelCollider> collider;
  engine::Vec3 startPos{};
  // The visual wheel's spin angle, degrees in [0, 360].
  float rotation = 0;
  float maxSteer = 0;
  bool drive = false;
};

struct BikeLights {
  std::vector<engine::Ref<engine::media::Light>> brakeLights;
  template <class F>
  void fields(F& f) {
    f.field("brakeLights", brakeLights);
  }
};

struct BikeSounds {
  engine::Ref<engine::media::AudioSource> IdleEngine, LowEngine, HighEngine;
  engine::Ref<engine::media::AudioSource> lowCrash, nitro, switchGear;
  template <class F>
  void fields(F& f) {
    f.field("IdleEngine", IdleEngine);
    f.field("LowEngine", LowEngine);
    f.field("HighEngine", HighEngine);
    f.field("lowCrash", lowCrash);
    f.field("nitro", nitro);
    f.field("switchGear", switchGear);
  }
};

struct BikeParticles {
  // The ground effect template (a particle system, no sound source of its own).
  engine::ObjectRef brakeParticlePrefab;
  // The boost flames.
  engine::Ref<engine::media::ParticleSystem> shiftParticle1, shiftParticle2;
  template <class F>
  void fields(F& f) {
    f.field("brakeParticlePrefab", brakeParticlePrefab);
    f.field("shiftParticle1", shiftParticle1);
    f.field("shiftParticle2", shiftParticle2);
  }
};

}  // namespace game
