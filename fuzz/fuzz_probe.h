#pragma once
// A component with every kind of designer field, for the scene loader's fuzz target and for
// the test that replays the inputs it found. Include it from one file per program.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_loader.h"

namespace fuzzprobe {

enum class Side { Left, Right };

struct Stop {
  float at = 0;
  std::vector<int> marks;
  void fields(engine::scene::Fields& f) {
    f.field("at", at);
    f.field("marks", marks);
  }
};

// Every kind of field in one component, so the fuzzer reaches every reader path.
class FuzzProbe : public engine::Behaviour<FuzzProbe> {
 public:
  int i = 0;
  float x = 0;
  double d = 0;
  bool b = false;
  std::string s;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Quat q;
  engine::Color col;
  Side side = Side::Left;
  std::vector<Side> sides;
  std::array<float, 2> pair{};
  std::vector<Stop> stops;
  engine::Ref<engine::GameObject> object;
  std::vector<engine::Ref<engine::GameObject>> objects;
  engine::Ref<FuzzProbe> probe;
  std::vector<std::function<void()>> calls;
  void Poke(int n, std::string t) { i = n + static_cast<int>(t.size()); }
};

// Loads `text` into `world` as the scene "Fuzz" and as the template "T" it may name;
// returns the loader's error ("" when it loaded).
inline std::string loadAsFuzzInput(engine::World& world, const std::string& text) {
  engine::scene::SceneLoader loader(
      [&text](const std::string& path) -> std::optional<std::string> {
        if (path == "Fuzz.json" || path == "templates/T.json") return text;
        return std::nullopt;
      },
      {"Fuzz"});
  return loader.tryLoad(world, "Fuzz");
}

// A loader failure must be its own message naming the file; anything else escaped it.
inline bool namesItsFile(const std::string& error) {
  return error.rfind("Fuzz.json: ", 0) == 0 || error.rfind("templates/T.json: ", 0) == 0;
}

// Runs every bound call of the loaded probes, then one frame.
inline void exerciseLoaded(engine::World& world) {
  for (auto* p : world.findComponents<FuzzProbe>())
    for (auto& call : p->calls) world.guard(*p, "Call", call);
  world.tick(1.0 / 60);
}

}  // namespace fuzzprobe

RODADUA_COMPONENT(fuzzprobe::FuzzProbe, "FuzzProbe") {
  f.field("i", c.i);
  f.field("x", c.x);
  f.field("d", c.d);
  f.field("b", c.b);
  f.field("s", c.s);
  f.field("v2", c.v2);
  f.field("v3", c.v3);
  f.field("q", c.q);
  f.field("col", c.col);
  f.field("side", c.side, {"Left", "Right"});
  f.field("sides", c.sides, {"Left", "Right"});
  f.field("pair", c.pair);
  f.field("stops", c.stops);
  f.field("object", c.object);
  f.field("objects", c.objects);
  f.field("probe", c.probe);
  f.calls("calls", [&c](std::function<void()> call) { c.calls.push_back(std::move(call)); });
  f.operation("Poke", &fuzzprobe::FuzzProbe::Poke);
}

