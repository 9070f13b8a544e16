#pragma once
// A component with every kind of designer field, for the scene loader's fuzz target and for
// the test that replays the inputs it found. Include it from one file per program.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/fields.h"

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

