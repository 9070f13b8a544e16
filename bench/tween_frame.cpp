// Cost of one frame's tween step with 1,000 tweens running, and of restarting flights every
// frame as the carry stack does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace engine::tween;

// 1,000 tweens of mixed kinds on 250 objects, long enough never to finish while measured.
void BM_Advance1000RunningTweens(benchmark::State& state) {
  engine::World world;
  engine::log::setConsole(false);
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 250; ++i) objects.push_back(&world.createObject("o"));
  for (int i = 0; i < 250; ++i) {
    engine::GameObject& o = *objects[i];
    moveTo(o, {float(i), 1, 2}, 1e6f);
    rotateTo(o, {0, 90, 0}, 1e6f).setEase(Ease::InOutQuad);
    scaleTo(o, 2, 1e6f).setEase(Ease::OutBack);
    punchScale(o, {0.2f, 0.2f, 0.2f}, 1e6f);
  }
  auto& tweens = world.system<TweenSystem>();
  for (auto _ : state) tweens.advance(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_Advance1000RunningTweens);

// A whole frame (nothing but the tweens to do) with 1,000 world-space moves on children.
void BM_FrameWith1000ChildMoves(benchmark::State& state) {
  engine::World world;
  engine::log::setConsole(false);
  auto& player = world.createObject("Player");
  for (int i = 0; i < 1000; ++i) moveTo(world.createObject("item", &player), {0, i * 0.5f, 0}, 1e6f);
  for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000ChildMoves);

}  // namespace
