// Frame cost of the window front end on a workshop-sized scene: gathering what to draw
// (no OpenGL), and whole frames drawn into a window (needs a display; run under xvfb-run
// for software rendering). Figures are recorded, not chased.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/input/canvas_mapping.h"
#include "app/render/draw_list.h"
#include "app/render/font.h"
#include "app/render/particle_field.h"
#include "app/render/scene_renderer.h"
#include "app/render/ui_batch.h"
#include "app/render/ui_renderer.h"
#include "app/window/gl_window.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"

namespace {

using engine::Shape;

// A floor, walls, 12 tables of 12 goods, 20 shoppers (capsules), a few bikes with a world
// label each, two smoke effects, a sun and a heads-up interface of 24 panels with labels.
void buildWorkshop(engine::World& world) {
  engine::GameObject& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 12, -18});
  cam.transform().setEulerAngles({35, 0, 0});
  cam.addComponent<engine::Camera>();
  world.createObject("Lantai").shape = Shape{Shape::Kind::Plane, {40, 1, 40}, {0.75f, 0.72f, 0.65f, 1}};
  for (int t = 0; t < 12; ++t) {
    engine::GameObject& table = world.createObject("Meja");
    table.transform().setPosition({-12.0f + 4.0f * (t % 6), 0.5f, -4.0f + 8.0f * static_cast<float>(t / 6)});
    table.shape = Shape{Shape::Kind::Box, {3, 1, 1.5f}, {0.55f, 0.35f, 0.2f, 1}};
    for (int g = 0; g < 12; ++g) {
      engine::GameObject& good = world.createObject("Barang", &table);
      good.transform().setLocalPosition({-1.2f + 0.22f * g, 0.7f, 0});
      good.shape = Shape{g % 2 ? Shape::Kind::Cylinder : Shape::Kind::Box, {0.2f, 0.4f, 0.2f},
                         {0.2f, 0.4f + 0.04f * g, 0.8f, 1}};
    }
  }
  for (int s = 0; s < 20; ++s) {
    engine::GameObject& shopper = world.createObject("Customer");
    shopper.setTag("Customer");
    shopper.transform().setPosition({-15.0f + 1.5f * s, 1, 8});
    shopper.shape = Shape{Shape::Kind::Capsule, {0.6f, 1.8f, 0.6f}, {0.9f, 0.6f, 0.4f, 1}};
  }
  for (int b = 0; b < 4; ++b) {
    engine::GameObject& bike = world.createObject("Motor");
    bike.transform().setPosition({-6.0f + 4.0f * b, 0.6f, 14});
    bike.shape = Shape{Shape::Kind::Box, {0.5f, 0.8f, 1.8f}, {0.8f, 0.1f, 0.1f, 1}};
    auto& smoke = bike.addComponent<engine::media::ParticleSystem>();
    smoke.emission.rateOverTime = b < 2 ? 30 : 0;
    smoke.startSize = 0.2f;
    smoke.startLifetime = 2;
    smoke.startSpeed = 1;
    engine::GameObject& label = world.createObject("Label", &bike);
    label.transform().setLocalPosition({0, 1.6f, 0});
    auto& labelCanvas = label.addComponent<engine::ui::Canvas>();
    labelCanvas.renderMode = engine::ui::CanvasMode::World;
    labelCanvas.referenceResolution = {300, 120};
    labelCanvas.worldSize = {1.5f, 0.6f};
    auto& name = world.createObject("Nama", &label).addComponent<engine::ui::Text>();
    name.text = "Ban Tubeless 0:08";
    name.color = engine::Color::white();
  }
  engine::GameObject& sun = world.createObject("Matahari");
  sun.transform().setEulerAngles({50, -30, 0});
  auto& light = sun.addComponent<engine::media::Light>();
  light.type = engine::media::LightType::Directional;
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  for (int i = 0; i < 24; ++i) {
    engine::GameObject& panel = world.createObject("Panel", &canvas);
    auto& w = panel.addComponent<engine::ui::Widget>();
    w.setAnchor({0, 1});
    w.pivot = {0, 1};
    w.size = {300, 80};
    w.setAnchoredPosition({20.0f + 320.0f * (i % 6), -20.0f - 100.0f * static_cast<float>(i / 6)});
    panel.addComponent<engine::ui::Image>().color = {0, 0, 0, 0.5f};
    auto& text = panel.addComponent<engine::ui::Text>();
    text.text = "Uang: Rp " + std::to_string(1000 + 37 * i);
    text.color = engine::Color::white();
  }
}

void BM_GatherWorkshop(benchmark::State& state) {
  engine::World world;
  buildWorkshop(world);
  world.tick(1.0 / 60);
  std::vector<app::render::DrawItem> items;
  app::render::ParticleField particles;
  for (auto _ : state) {
    world.tick(1.0 / 60);
    app::render::ViewSetup view = app::render::findView(world);
    app::render::gatherShapes(world, items);
    particles.update(world);
    particles.append(items);
    benchmark::DoNotOptimize(view);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_GatherWorkshop)->Unit(benchmark::kMicrosecond);

void BM_DrawWorkshopFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
  {
    app::window::GlWindow window;
    if (!window.open("bench", width, height, false, false)) {
      state.SkipWithError("no OpenGL context");
    } else {
      SDL_GL_SetSwapInterval(0);
      engine::World world;
      buildWorkshop(world);
      app::render::SceneRenderer scene;
      scene.setShadows(state.range(1) != 0);
      app::render::UiBatch batch;
      app::render::UiRenderer widgets;
      app::render::Font font;
      font.load(app::render::kDefaultFontPath);
      app::render::ParticleField particles;
      app::input::CanvasMapping mapping(width, height);
      std::vector<app::render::DrawItem> items;
      engine::GameObject* walker = state.range(2) ? world.findWithTag("Customer") : nullptr;
      int step = 0;
      for (auto _ : state) {
        // A walking shopper changes the sun's view every frame: the shadow map's worst case.
        if (walker) walker->transform().setPosition({-15.0f + 0.02f * static_cast<float>(step++ % 500), 1, 8});
        world.tick(1.0 / 60);
        app::render::ViewSetup view = app::render::findView(world);
        app::render::gatherShapes(world, items);
        particles.update(world);
        particles.append(items);
        scene.draw(view, items, width, height);
        batch.begin(width, height);
        widgets.draw(world, view, batch, font, mapping, 0);
        batch.end();
        window.swap();
      }
      state.counters["items"] = static_cast<double>(items.size());
    }
  }
  SDL_Quit();
}
// Arguments: window width, sun shadows off (0) or on (1), all still (0) or one shopper
// walking (1); shadows off and on side by side are the price of the shadow map. The CPU column is the whole process's (a software rasteriser
// draws on threads of its own), which a busy machine disturbs less than the wall clock.
BENCHMARK(BM_DrawWorkshopFrame)
    ->ArgsProduct({{640, 1280}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
