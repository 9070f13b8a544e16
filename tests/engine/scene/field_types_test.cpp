// Every kind of designer field, read from a file into a component registered here.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/operation_call.h"
#include "engine/scene/scene_loader.h"
#include "scene_test_files.h"

namespace {

// Registers two components, Marker and Probe, whose members cover the kinds of value a scene file
// can set, then loads JSON text and compares the members with it. Most tests go through the
// fixture's load(), which wraps an object of Probe fields in a small scene and returns the loaded
// component; the others write their own Room.json. The registrations tie the names used in the
// JSON and in operation calls to members, so a name changed there has to change in the test texts
// too.
enum class Mode { Idle, Pull, Push };

// A record: a plain struct that lists its members in fields() and needs no registration. Probe
// holds it both alone and in a list, and keys left out of its JSON object keep the initialisers
// here.
struct Spot {
  engine::Vec3 at{};
  int capacity = 1;
  std::vector<std::string> labels;
  void fields(engine::scene::Fields& f) {
    f.field("at", at);
    f.field("capacity", capacity);
    f.field("labels", labels);
  }
};

class Marker : public engine::Behaviour<Marker> {
 public:
  int id = 0;
};

class Probe : public engine::Behaviour<Probe> {
 public:
  // The initialisers differ from the values the tests load, so a field that was never read shows
  // up: count starts at 7 and is loaded as -3, triple starts as 9, 9, 9 and is loaded as 1, 2, 3.
  int count = 7;
  float radius = 1.5f;
  double precise = 0.25;
  bool on = false;
  std::string label = "awal";
  engine::Vec2 size{1, 2};
  engine::Vec3 offset{1, 2, 3};
  engine::Quat facing{};
  engine::Color tint{};
  Mode mode = Mode::Idle;
  std::vector<Mode> modes;
  std::vector<std::string> tags;
  std::vector<bool> flags;
  std::array<int, 3> triple{9, 9, 9};
  std::vector<std::vector<float>> grid;
  std::vector<Spot> spots;
  Spot main;
  engine::Ref<engine::GameObject> target;
  std::vector<engine::Ref<engine::GameObject>> prefabs;
  engine::Ref<Marker> marker;
  std::vector<std::string> heard;

  // Joins both arguments into one entry, so "klakson" and 3 leave "klaksonx3", which shows that
  // each arrived and that the second became a number.
  void Hear(std::string what, int times) { heard.push_back(what + "x" + std::to_string(times)); }
  void Toggle() { on = !on; }
};

RODADUA_COMPONENT(Marker, "Marker") { f.field("id", c.id); }

RODADUA_COMPONENT(Probe, "Probe") {
  f.field("count", c.count);
  f.field("radius", c.radius);
  f.field("precise", c.precise);
  f.field("on", c.on);
  f.field("label", c.label);
  f.field("size", c.size);
  f.field("offset", c.offset);
  f.field("facing", c.facing);
  f.field("tint", c.tint);
  // The names stand in the order of Mode's enumerators, so "Push", the third name, loads as
  // Mode::Push. Keep the two lists in step when adding a mode.
  f.field("mode", c.mode, {"Idle", "Pull", "Push"});
  f.field("modes", c.modes, {"Idle", "Pull", "Push"});
  f.field("tags", c.tags);
  f.field("flags", c.flags);
  f.field("triple", c.triple);
  f.field("grid", c.grid);
  f.field("spots", c.spots);
  f.field("main", c.main);
  f.field("target", c.target);
  f.field("prefabs", c.prefabs);
  f.field("marker", c.marker);
  f.operation("Hear", &Probe::Hear);
  f.operation("Toggle", &Probe::Toggle);
}

class FieldTypes : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setConsole(false); }
  // probeFields is pasted in as the whole value of "Probe", so it must be a complete JSON object,
  // "{}" when nothing is set. The returned reference points into world and lasts no longer than
  // the loaded scene.
  Probe& load(const std::string& probeFields) {
    files.byPath["Room.json"] = R"({
      "objects": [
        {"name": "Holder", "components": {"Probe": )" + probeFields + R"(}},
        {"name": "Canvas", "children": [{"name": "Sign", "components": {"Marker": {"id": 4}}}]}
      ]})";
    // The Marker id is 8 here and 4 on Canvas/Sign, so a test can tell which of the two a
    // reference reached.
    files.byPath["templates/Coin.json"] = R"({"name": "Coin", "components": {"Marker": {"id": 8}}})";
    // files.loader() copies the map as it stands, so files added to byPath after this call would
    // not be seen by that loader.
    std::string error = files.loader().tryLoad(world, "Room");
    // An ASSERT cannot be used here, because it returns without a value and this method returns a
    // reference.
    EXPECT_EQ(error, "");
    Probe* p = world.find("Holder")->getComponent<Probe>();
    return *p;
  }
  scenetest::Files files;
  engine::World world;
};

TEST_F(FieldTypes, LeftOutFieldsKeepTheirInitialisers) {
  Probe& p = load("{}");
  EXPECT_EQ(p.count, 7);
  EXPECT_FLOAT_EQ(p.radius, 1.5f);
  EXPECT_EQ(p.label, "awal");
  EXPECT_EQ(p.offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(p.triple, (std::array<int, 3>{9, 9, 9}));
  EXPECT_FALSE(p.target);
}

TEST_F(FieldTypes, PlainValuesAndVectors) {
  // Covers number forms that differ from the member's type: a whole 2 for a float, and 2e1, which
  // is 20, inside a vector.
  Probe& p = load(R"({"count": -3, "radius": 2, "precise": 0.1234567890123, "on": true,
                      "label": "Bengkel \"Roda\"", "size": [3, 4], "offset": [0.5, -1, 2e1],
                      "facing": [0, 90, 0], "tint": [0.2, 0.4, 0.6]})");
  EXPECT_EQ(p.count, -3);
  EXPECT_FLOAT_EQ(p.radius, 2.0f);
  EXPECT_DOUBLE_EQ(p.precise, 0.1234567890123);
  EXPECT_TRUE(p.on);
  EXPECT_EQ(p.label, "Bengkel \"Roda\"");
  EXPECT_EQ(p.size, engine::Vec2(3, 4));
  EXPECT_EQ(p.offset, engine::Vec3(0.5f, -1, 20));
  // The file gives Euler angles in degrees but the member is a quaternion, so the angles are
  // converted back and compared with a tolerance.
  engine::Vec3 e = p.facing.eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_EQ(p.tint, engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(FieldTypes, ColoursAsHexText) {
  // Each pair of hex digits is divided by 255: ff gives 1 and 80 gives 128/255. Six digits leave
  // alpha at 1.
  EXPECT_EQ(load(R"({"tint": "#ff0080"})").tint, engine::Color(1, 0, 128 / 255.0f, 1));
  // Empties the world before the next load, which adds another Holder and looks it up by name.
  world.clearScene();
  // With eight digits the last pair is alpha: 33 is 51, and 51/255 is 0.2.
  EXPECT_EQ(load(R"({"tint": "#00ff0033"})").tint, engine::Color(0, 1, 0, 0x33 / 255.0f));
  world.clearScene();
  EXPECT_EQ(load(R"({"tint": [0, 0, 0, 0.5]})").tint, engine::Color(0, 0, 0, 0.5f));
}

TEST_F(FieldTypes, EnumsListsArraysAndRecords) {
  Probe& p = load(R"({"mode": "Push", "modes": ["Pull", "Idle"], "tags": ["Item", "Oli"],
                      "flags": [true, false, true], "triple": [1, 2, 3], "grid": [[1], [], [2, 3]],
                      "spots": [{"at": [1, 0, 2], "labels": ["a"]}, {"capacity": 4}],
                      "main": {"capacity": 2}})");
  EXPECT_EQ(p.mode, Mode::Push);
  EXPECT_EQ(p.modes, (std::vector<Mode>{Mode::Pull, Mode::Idle}));
  EXPECT_EQ(p.tags, (std::vector<std::string>{"Item", "Oli"}));
  EXPECT_EQ(p.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p.triple, (std::array<int, 3>{1, 2, 3}));
  // The empty inner list keeps its place as an empty row, so the grid has three rows, not two.
  EXPECT_EQ(p.grid, (std::vector<std::vector<float>>{{1}, {}, {2, 3}}));
  ASSERT_EQ(p.spots.size(), 2u);
  EXPECT_EQ(p.spots[0].at, engine::Vec3(1, 0, 2));
  EXPECT_EQ(p.spots[0].capacity, 1);  // the record's own initialiser
  EXPECT_EQ(p.spots[0].labels, std::vector<std::string>{"a"});
  EXPECT_EQ(p.spots[1].capacity, 4);
  EXPECT_EQ(p.main.capacity, 2);
}

TEST_F(FieldTypes, ReferencesToPathsTemplatesAndComponents) {
  // The same path serves two fields, and the member's type decides what it yields: the object for
  // target, its Marker for marker. In prefabs, null keeps its slot as an empty reference, so
  // "Canvas" stays at index 2.
  Probe& p = load(R"({"target": "Canvas/Sign", "prefabs": ["Coin", null, "Canvas"],
                      "marker": "Canvas/Sign"})");
  EXPECT_EQ(p.target.get(), world.find("Canvas/Sign"));
  ASSERT_EQ(p.prefabs.size(), 3u);
  engine::GameObject* coin = world.findTemplate("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(p.prefabs[0].get(), coin);
  EXPECT_FALSE(p.prefabs[1]);
  EXPECT_EQ(p.prefabs[2].get(), world.find("Canvas"));
  ASSERT_TRUE(p.marker);
  EXPECT_EQ(p.marker->id, 4);
  EXPECT_EQ(coin->getComponent<Marker>()->id, 8);
}

TEST_F(FieldTypes, ReferencesInsideATemplateFollowEachSpawnedCopy) {
  // Paths inside a template begin with the template's own root name, as in "Crate/Lid".
  files.byPath["templates/Crate.json"] = R"({"name": "Crate", "children": [{"name": "Lid",
      "components": {"Marker": {"id": 2}}}], "components": {"Probe": {"target": "Crate/Lid",
      "marker": "Crate/Lid", "prefabs": ["Crate"]}}})";
  // This room has no objects that could refer to Crate, so the templates list is what brings it
  // in.
  files.byPath["Room.json"] = R"({"templates": ["Crate"]})";
  ASSERT_EQ(files.loader().tryLoad(world, "Room"), "");
  engine::GameObject* crate = world.findTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  engine::GameObject& copy = world.instantiate(*crate);
  Probe* p = copy.getComponent<Probe>();
  // The copy's reference must lead to its own Lid; if it were not remapped on spawning it would
  // still point at the template's.
  EXPECT_EQ(p->target.get(), copy.find("Lid"));
  EXPECT_EQ(p->marker.get(), copy.find("Lid")->getComponent<Marker>());
  // A template naming itself is its own prefab: the copy's root, remapped like any inside ref.
  EXPECT_EQ(p->prefabs[0].get(), &copy);
}

TEST_F(FieldTypes, OperationsAreCalledByNameWithTextArguments) {
  Probe& p = load("{}");
  engine::GameObject& holder = *world.find("Holder");
  engine::scene::callOperation(holder, "Probe", "Hear", {"klakson", "3"});
  engine::scene::callOperation(holder, "Probe", "Toggle", {});
  EXPECT_EQ(p.heard, std::vector<std::string>{"klaksonx3"});
  EXPECT_TRUE(p.on);

  struct Case {
    std::string type, op;
    std::vector<std::string> args;
    std::string message;
  };
  // Each row is refused for a different reason. Marker is a registered type that Holder lacks,
  // while Ghost is not registered at all. Arguments are numbered from 1, so "tiga" is argument 2.
  for (const Case& c : std::vector<Case>{
           {"Probe", "Hear", {"a"}, "Hear takes 2 argument(s), given 1"},
           {"Probe", "Hear", {"a", "tiga"}, "Hear argument 2: expected an int, found \"tiga\""},
           {"Probe", "Sing", {}, "Probe has no operation \"Sing\""},
           {"Marker", "Hear", {}, "no Marker on \"Holder\""},
           {"Ghost", "Hear", {}, "no component type \"Ghost\""},
       }) {
    try {
      engine::scene::callOperation(holder, c.type, c.op, c.args);
      // Reached only when the call did not throw, which would otherwise let the row pass
      // unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const engine::Failure& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Still the single entry from the first call, so none of the refused calls got as far as running
  // Hear.
  EXPECT_EQ(p.heard.size(), 1u);
}

TEST_F(FieldTypes, ListFormAllowsTwoComponentsOfOneTypeAndDisabledOnes) {
  // In the list form each entry carries its own "type", which lets one type appear twice.
  // "enabled" is accepted beside the fields although Marker does not register it.
  files.byPath["Room.json"] = R"({"objects": [{"name": "A", "components": [
      {"type": "Marker", "id": 1}, {"type": "Marker", "id": 2, "enabled": false}]}]})";
  ASSERT_EQ(files.loader().tryLoad(world, "Room"), "");
  auto markers = world.find("A")->getComponents<Marker>();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->id, 1);
  EXPECT_TRUE(markers[0]->enabled());
  EXPECT_EQ(markers[1]->id, 2);
  EXPECT_FALSE(markers[1]->enabled());
}

}  // namespace
