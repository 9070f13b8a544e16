// Scene loading: parsing, checking and creating a scene of N objects, each with a component
// of a few fields and a reference, under a parent per ten objects.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_loader.h"

namespace {

// One field each of a whole number, a float, a string, a vector, a list and a reference, so a load
// converts every one of these kinds.
class Shelf : public engine::Behaviour<Shelf> {
 public:
  int slots = 0;
  float height = 0;
  std::string label;
  engine::Vec3 offset;
  std::vector<std::string> tags;
  engine::Ref<engine::GameObject> next;
};

}  // namespace

// These names are the keys sceneText writes under "Shelf", so the two must change together.
RODADUA_COMPONENT(Shelf, "Shelf") {
  f.field("slots", c.slots);
  f.field("height", c.height);
  f.field("label", c.label);
  f.field("offset", c.offset);
  f.field("tags", c.tags);
  f.field("next", c.next);
}

namespace {

// Ten children S0 to S9 go under each parent, and the last parent takes the remainder: 25 objects
// give G0 and G1 ten each and G2 five. Parents come on top of the requested count, and zero gives
// an empty list.
std::string sceneText(int objects) {
  std::string s = R"({"objects": [)";
  for (int g = 0; g * 10 < objects; ++g) {
    if (g) s += ",";
    s += R"({"name": "G)" + std::to_string(g) + R"(", "children": [)";
    for (int i = 0; i < 10 && g * 10 + i < objects; ++i) {
      if (i) s += ",";
      std::string next = "G" + std::to_string(g) + "/S" + std::to_string((i + 1) % 10);
      // In a full group S9 wraps to S0. In a short last group the next sibling may not exist: with
      // 25 objects G2/S4 would point at index 25, so it refers to G0/S0.
      if (g * 10 + (i + 1) % 10 >= objects) next = "G0/S0";
      s += R"({"name": "S)" + std::to_string(i) +
           R"(", "tag": "Rak", "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0]},
              "shape": {"kind": "box", "color": "#808080"},
              "components": {"Shelf": {"slots": 4, "height": 1.5, "label": "Oli", "offset": [0, 1, 0],
              "tags": ["Item", "Oli"], "next": ")" + next + R"("}}})";
    }
    s += "]}";
  }
  return s + "]}";
}

engine::scene::SceneLoader loaderFor(const std::string& text) {
  // The lambda keeps its own copy of the text, because the callers pass a temporary that is gone
  // before the loader is used.
  return engine::scene::SceneLoader(
      [text](const std::string& path) -> std::optional<std::string> {
        if (path == "Bench.json") return text;
        return std::nullopt;
      },
      {"Bench"});
}

void BM_SceneCheck(benchmark::State& state) {
  engine::log::setConsole(false);
  auto loader = loaderFor(sceneText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string error = loader.check("Bench");
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  engine::log::setConsole(false);
  auto loader = loaderFor(sceneText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A fresh world per pass keeps loads from piling up; building and destroying it counts in the
    // measured time.
    engine::World world;
    std::string error = loader.tryLoad(world, "Bench");
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(world.objectCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoad)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
