/*
 * Builds a world with a tagged floor and, on request, complete motorbikes, so that bike tests need
 * only set inputs and read results. The constructor lays the floor and the dust template; bike()
 * assembles the parts inside a batch, wires them into the component, lets the caller adjust it and
 * then ends the batch. Tests then alternate drive(), which sets the speed for one step, with
 * frames(), which advances the world. The world owns the objects, so the references handed out are
 * valid only while the BikeWorld lives.
 */
#pragma once
// A motorbike built in code on a flat floor tagged "street": rigid body and box, the
// visible body with handlebar, axles and visual wheels (sphere colliders), a brake light,
// the six sound sources, two flame emitters and a ground effect template. One physics step
// per frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/racing/ai_bike_control.h"

namespace bikes {

using engine::Vec3;
constexpr double kFrame = 0.02;
// One speed unit is about 0.37 m/s, so 30 units come to 11.1 m/s.
constexpr float kMetresPerSpeedUnit = 1 / 2.7f;

struct BikeWorld {
  // Declared before world, so it already captures while the world is built and is still there when
  // it is torn down.
  engine::LogCapture logs;
  engine::World world;
  engine::GameObject* floor = nullptr;
  engine::GameObject* dustTemplate = nullptr;

  explicit BikeWorld(const std::string& groundTag = "street") {
    floor = &world.createObject("Lantai");
    floor->setTag(groundTag);
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>().size = {400, 1, 400};
    dustTemplate = &world.createTemplate("Debu");
    auto& p = dustTemplate->addComponent<engine::media::ParticleSystem>();
    // Emission starts off, so dust seen in a test was switched on by the bike.
    p.emission.enabled = false;
  }

  engine::GameObject& child(engine::GameObject& parent, const std::string& name, Vec3 at = {}) {
    auto& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
  }
  engine::media::AudioSource& sound(engine::GameObject& bike, const std::string& name, float volume) {
    auto& s = child(bike, name).addComponent<engine::media::AudioSource>();
    s.clip = {name, 0};
    s.loop = true;
    s.volume = volume;
    return s;
  }

  // A motorbike at `at`; `configure` may change the component before its set-up runs.
  template <class Configure>
  game::AIBikeControl& bike(Vec3 at, Configure configure, const std::string& name = "Motor") {
    // Holds back the component's set-up until endBatch(), as the fields below are filled in after
    // it has been added.
    world.beginBatch();
    auto& o = world.createObject(name);
    o.transform().setPosition(at);
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.mass = 800;
    auto& box = o.addComponent<engine::BoxCollider>();
    // The box spans 0.53 to 1.23 in height, which keeps it clear of the floor and leaves ground
    // contact to the wheels.
    box.center = {0, 0.88f, 0};
    box.size = {0.5f, 0.7f, 1.6f};
    auto& body = child(o, "Badan");
    auto& bar = child(body, "Stang", {0, 1.08f, 0.62f});
    auto& axleFront = child(body, "AxleFront", {0, 0.45f, 0.72f});
    auto& axleBack = child(body, "AxleBack", {0, 0.45f, -0.72f});
    auto& front = child(axleFront, "RodaDepan");
    auto& back = child(axleBack, "RodaBelakang");
    for (engine::GameObject* w : {&front, &back}) {
      auto& sc = w->addComponent<engine::SphereCollider>();
      sc.radius = 0.3f;
      // Switched off so that the spheres make no contacts of their own.
      sc.setEnabled(false);
    }
    auto& light = child(body, "LampuRem").addComponent<engine::media::Light>();
    light.intensity = 0;
    auto& c = o.addComponent<game::AIBikeControl>();
    c.controlMode = game::ControlModeAI::AIMode;
    // The order matters: front wheel, back wheel, front axle, back axle. They share one type, so a
    // swap would still compile.
    c.bikeWheels.wheels = {&front, &back, &axleFront, &axleBack};
    c.bikeSetting.MainBody = &body;
    c.bikeSetting.bikeSteer = &bar;
    c.bikeLights.brakeLights.emplace_back(&light);
    c.bikeSounds.IdleEngine = &sound(o, "idle", 1);
    c.bikeSounds.LowEngine = &sound(o, "low", 0.5f);
    c.bikeSounds.HighEngine = &sound(o, "high", 0);
    c.bikeSounds.lowCrash = &sound(o, "crash", 1);
    c.bikeSounds.nitro = &sound(o, "nitro", 0);
    c.bikeSounds.switchGear = &sound(o, "gear", 1);
    // sound() makes its sources loop. These three are single events and must stay silent until
    // triggered, or play counts would mean nothing.
    for (auto& s : {c.bikeSounds.lowCrash, c.bikeSounds.nitro, c.bikeSounds.switchGear}) {
      s->playOnAwake = false;
      s->loop = false;
    }
    auto& flame1 = child(body, "Api1").addComponent<engine::media::ParticleSystem>();
    auto& flame2 = child(body, "Api2").addComponent<engine::media::ParticleSystem>();
    flame1.emission.rateOverTime = flame2.emission.rateOverTime = 0;
    c.bikeParticles = {dustTemplate, &flame1, &flame2};
    // Runs last, so the caller's changes win over the defaults above.
    configure(c);
    world.endBatch();
    return c;
  }
  game::AIBikeControl& bike(Vec3 at = {0, 0.05f, 0}) {
    return bike(at, [](game::AIBikeControl&) {});
  }

  void frames(int n) { world.runFrames(n, kFrame); }
  // Sets the body's speed (forward) in speed units for the next step.
  static void drive(game::AIBikeControl& b, float speedUnits) {
    // Replaces the whole velocity, vertical part included. Forces and contacts change it again
    // during the step, so tests call this before each frame that needs the speed.
    b.myRigidbody->velocity = b.transform().forward() * (speedUnits * kMetresPerSpeedUnit);
  }
};

}  // namespace bikes
