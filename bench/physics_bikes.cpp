// One frame with one physics step of motorbikes riding on flat ground: their wheel casts,
// tyre forces, the vehicle's per-step and per-frame work and the Bullet step. Against the
// same frame of the ground alone, so the figure per motorbike is what one more bike costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/racing/ai_bike_control.h"

namespace {

constexpr double kStep = 0.02;

struct Ride {
  engine::World world;
  std::vector<game::AIBikeControl*> bikes;

  explicit Ride(int count) {
    engine::log::setConsole(false);
    auto& ground = world.createObject("Aspal");
    ground.setTag("street");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {2000, 1, 2000};
    auto& dust = world.createTemplate("Debu");
    dust.addComponent<engine::media::ParticleSystem>().emission.enabled = false;
    for (int i = 0; i < count; ++i) bikes.push_back(&bike(i, dust));
    // Started, settled on the springs, all riding.
    world.runFrames(50, kStep);
    for (auto* b : bikes) {
      b->activeControl = true;
      b->controlMode = game::ControlModeAI::AIMode;
    }
  }

  engine::GameObject& child(engine::GameObject& parent, const char* name, engine::Vec3 at = {}) {
    auto& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
  }

  game::AIBikeControl& bike(int i, engine::GameObject& dust) {
    world.beginBatch();
    auto& o = world.createObject("Motor" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 10) * 4, 0.05f, static_cast<float>(i / 10) * 8});
    o.addComponent<engine::Rigidbody>().mass = 800;
    auto& box = o.addComponent<engine::BoxCollider>();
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
      sc.setEnabled(false);
    }
    auto& c = o.addComponent<game::AIBikeControl>();
    c.bikeWheels.wheels = {&front, &back, &axleFront, &axleBack};
    c.bikeSetting.MainBody = &body;
    c.bikeSetting.bikeSteer = &bar;
    c.bikeSetting.hitGround = {{"street", false, {}, {}, engine::Color::white()}};
    // The road set-up the shipped motorbikes share (scenes/templates/Motor1.json).
    c.bikeWheels.setting.Weight = 25;
    c.bikeSetting.stiffness = 1.5f;
    c.bikeSetting.bikePower = 11;
    c.bikeSetting.shiftPower = 13.5f;
    c.bikeLights.brakeLights.emplace_back(&child(body, "LampuRem").addComponent<engine::media::Light>());
    auto sound = [&](const char* name) { return &child(o, name).addComponent<engine::media::AudioSource>(); };
    c.bikeSounds = {sound("Idle"), sound("Low"), sound("High"), sound("Tabrak"), sound("Nitro"), sound("Gigi")};
    c.bikeParticles.brakeParticlePrefab = &dust;
    world.endBatch();
    return c;
  }

  void frame() {
    // Half throttle and a little steering: every part of the step has work to do.
    for (auto* b : bikes) b->GetInput(0.2f, 0.5f);
    world.tick(kStep);
  }
};

void BM_Frame(benchmark::State& state) {
  Ride ride(static_cast<int>(state.range(0)));
  for (auto _ : state) ride.frame();
  state.counters["bikes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(2)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
