// Broken files: each fails with its one message and leaves the world as it was.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_loader.h"
#include "scene_test_files.h"

namespace {

// Target for most table cases: its members cover a float, an int, a list, two kinds of reference,
// an enum and a list of records, so each reader's message can be provoked through one component.
class Gauge : public engine::Behaviour<Gauge> {
 public:
  // The JSON number 1e300 parses as a double but exceeds the largest float, about 3.4e38, so the
  // table expects "out of range" rather than an infinite radius.
  float pickupRadius = 1;
  // An int is neither rounded nor wrapped: 1.5 is refused as not an int, and 3000000000 is refused
  // because it is above 2147483647.
  int level = 0;
  std::vector<int> steps;
  // Takes an object's path or a template's name. "C" matches neither and is refused, while
  // "Broken" leads to templates/Broken.json, so the error then begins with that file's name
  // instead of Bad.json.
  engine::Ref<engine::GameObject> player;
  // Finding the named object is not enough here, since it must also carry a Gauge: "A" exists in
  // the scene built by gauge() but has no components, so it is refused.
  engine::Ref<Gauge> twin;
  enum class Kind { Small, Big } kind = Kind::Small;
  // A nested record describes its own keys through fields(). That is why a stray "until" inside a
  // stop is reported with "at" as the one known field, not with Gauge's list.
  struct Stop {
    float at = 0;
    void fields(engine::scene::Fields& f) { f.field("at", at); }
  };
  std::vector<Stop> stops;
  // Its single int parameter sets what a call record must supply: no "args" gives "takes 1
  // argument(s), found 0", and ["x"] fails at args[0] as not an int.
  void Reset(int to) { level = to; }
};

// Stands for a component whose field is a list of calls on other objects, which lets the table
// break a call's object, operation or arguments one at a time.
class Lamp : public engine::Behaviour<Lamp> {
 public:
  std::function<void()> onClick;
  std::vector<std::function<void()>> calls;
};

// The names given to field() come back, sorted and joined by "enabled", in the message for an
// unknown field. Adding or renaming a field here therefore means changing the expected text of the
// "radius" case as well. Operations are not part of that list.
RODADUA_COMPONENT(Gauge, "Gauge") {
  f.field("pickupRadius", c.pickupRadius);
  f.field("level", c.level);
  f.field("steps", c.steps);
  f.field("player", c.player);
  f.field("twin", c.twin);
  // The message for a bad value quotes these names in the order given here, as the "Huge" case
  // shows.
  f.field("kind", c.kind, {"Small", "Big"});
  f.field("stops", c.stops);
  f.operation("Reset", &Gauge::Reset);
}

RODADUA_COMPONENT(Lamp, "Lamp") {
  // The function receives one ready-made call at a time and appends it. It captures the component
  // by reference, so it is for use while that component exists.
  f.calls("onClick", [&c](std::function<void()> call) { c.calls.push_back(std::move(call)); });
}

// One row of the table. The message is compared whole, so its file name, path to the fault,
// expected form and found value must all match to the letter.
struct BadFile {
  std::string scene;  // the text of Bad.json
  std::string message;
};

// Needs no state of its own: each case builds its files, world and log inside the test body.
class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Runs the same scene through check and tryLoad, which must agree on the message, then looks for
// traces of the failed load in the world and the log.
TEST_P(BadFiles, FailWithOneClearMessageAndCreateNothing) {
  engine::log::setConsole(false);
  scenetest::Files files;
  files.byPath["Bad.json"] = GetParam().scene;
  // A sound template, so the list ["Coin", "Koin"] gets past its first entry and fails at
  // templates[1].
  files.byPath["templates/Coin.json"] = R"({"name": "Coin", "components": {"Gauge": {}}})";
  // This and the next two templates are present in every case, yet spoil only the case that names
  // them: the other cases still expect their own message.
  files.byPath["templates/Broken.json"] = R"({"name": "Broken", "components": {"Gauge": {"level": "x"}}})";
  files.byPath["templates/Misnamed.json"] = R"({"name": "Other"})";
  // Both values are valid ints, which leaves the repeated key as the only fault. JSON parsers
  // often keep the last value silently, so this has to be refused explicitly.
  files.byPath["templates/Dup.json"] = R"({"name": "Dup", "components": {"Gauge": {"level": 1,
      "level": 2}}})";
  engine::World world;
  engine::LogCapture log;
  // check is given no world, so its answer comes from the files alone.
  EXPECT_EQ(files.loader().check("Bad"), GetParam().message);
  EXPECT_EQ(files.loader().tryLoad(world, "Bad"), GetParam().message);
  // In the gauge() cases the sound object "A" comes before the faulty "B"; a count of zero shows
  // that "A" was not left behind.
  EXPECT_EQ(world.objectCount(), 0u);
  // Templates must not leak either: "Coin" is valid in itself, but must not stay registered when a
  // later entry fails the file.
  EXPECT_EQ(world.findTemplate("Coin"), nullptr);
  // The error is handed back as the return value and is not logged as well.
  EXPECT_TRUE(log.lines().empty());
}

// Left open right after "Gauge":, for gauge() to add the component's record and close components,
// "B", the list and the scene. The Gauge thus sits at objects[1].components.Gauge, the path those
// messages carry.
const std::string kPrefix = R"({"objects": [{"name": "A"}, {"name": "B", "components": {"Gauge": )";
std::string gauge(const std::string& fields) { return kPrefix + fields + "}}]}"; }
// An object record with keys k0 ... k(n-1), left open for one more.
std::string manyKeys(int n) {
  // manyKeys(20) stops after "k19": 0, and its case appends "k3": 1 and the closing brackets. None
  // of these keys is a known field, yet the expected message is about the repeated k3, so
  // repetition is reported ahead of unknown fields.
  std::string out = R"({"objects": [{"name": "A")";
  for (int i = 0; i < n; ++i) out += ", \"k" + std::to_string(i) + "\": 0";
  return out;
}
// Used for very deep input: each copy of {"a": [ opens two levels, so 500000 copies open a million
// that are never closed. A reader that recursed all the way down could exhaust the stack.
std::string repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Paths count from zero and name the innermost faulty value. Faults in the text itself, such as
// 1e999, which overflows even a double, or too much depth, carry only the file name because no
// field has been reached. The 70 balanced brackets are valid JSON, so depth alone can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"{\"objects\": [", "Bad.json: invalid JSON: parse error at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"", "Bad.json: invalid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"[]", "Bad.json: expected a record {...}, found a list of 0"},
        BadFile{R"({"object": []})", "Bad.json: object: unknown key (a scene has settings, templates, objects)"},
        BadFile{R"({"objects": {}})", "Bad.json: objects: expected a list, found a record {...}"},
        BadFile{R"({"objects": [{"tag": "x"}]})", "Bad.json: objects[0]: expected a \"name\""},
        BadFile{R"({"objects": [{"name": "a/b"}]})", "Bad.json: objects[0].name: expected a name without '/', found \"a/b\""},
        BadFile{R"({"objects": [{"name": 5}]})", "Bad.json: objects[0].name: expected a string, found 5"},
        BadFile{R"({"objects": [{"name": "A", "activ": false}]})", "Bad.json: objects[0].activ: unknown field (known fields: active, children, components, name, shape, tag, transform)"},
        BadFile{R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "Bad.json: objects[0].transform.position: expected [x, y, z], found a list of 2"},
        BadFile{R"({"objects": [{"name": "A", "shape": {"kind": "cone"}}]})", "Bad.json: objects[0].shape.kind: expected one of \"box\", \"cylinder\", \"sphere\", \"capsule\", \"plane\", found \"cone\""},
        BadFile{R"({"objects": [{"name": "A", "children": [{"name": "C", "components": {"Magnet": {}}}]}]})", "Bad.json: objects[0].children[0].components.Magnet: unknown component type \"Magnet\""},
        BadFile{gauge(R"({"pickupRadius": "lebar"})"), "Bad.json: objects[1].components.Gauge.pickupRadius: expected a number, found \"lebar\""},
        BadFile{gauge(R"({"pickupRadius": 1e300})"), "Bad.json: objects[1].components.Gauge.pickupRadius: expected a number, found 1e+300 (out of range)"},
        BadFile{gauge(R"({"level": 1.5})"), "Bad.json: objects[1].components.Gauge.level: expected an int, found 1.5"},
        BadFile{gauge(R"({"level": 3000000000})"), "Bad.json: objects[1].components.Gauge.level: expected an int, found 3000000000 (out of range)"},
        BadFile{gauge(R"({"steps": [1, true]})"), "Bad.json: objects[1].components.Gauge.steps[1]: expected an int, found true"},
        BadFile{gauge(R"({"radius": 2})"), "Bad.json: objects[1].components.Gauge.radius: unknown field (known fields: enabled, kind, level, pickupRadius, player, steps, stops, twin)"},
        BadFile{gauge(R"({"stops": [{"at": 1, "until": 2}]})"), "Bad.json: objects[1].components.Gauge.stops[0].until: unknown field (known fields: at)"},
        BadFile{gauge(R"({"stops": {"at": 1}})"), "Bad.json: objects[1].components.Gauge.stops: expected a list, found a record {...}"},
        BadFile{gauge(R"({"kind": "Huge"})"), "Bad.json: objects[1].components.Gauge.kind: expected one of \"Small\", \"Big\", found \"Huge\""},
        BadFile{gauge(R"({"enabled": 1})"), "Bad.json: objects[1].components.Gauge.enabled: expected true or false, found 1"},
        BadFile{gauge(R"({"player": "C"})"), "Bad.json: objects[1].components.Gauge.player: expected a path or a template name, found \"C\", which names nothing"},
        BadFile{gauge(R"({"player": "A/B"})"), "Bad.json: objects[1].components.Gauge.player: expected a path or a template name, found \"A/B\", which names nothing"},
        BadFile{gauge(R"({"player": 3})"), "Bad.json: objects[1].components.Gauge.player: expected a path or a template name, found 3"},
        BadFile{gauge(R"({"twin": "A"})"), "Bad.json: objects[1].components.Gauge.twin: expected an object with a Gauge, found \"A\" without one"},
        BadFile{gauge(R"({"player": "Broken"})"), "templates/Broken.json: components.Gauge.level: expected an int, found \"x\""},
        BadFile{gauge(R"({"player": "Misnamed"})"), "templates/Misnamed.json: name: expected \"Misnamed\" (the file's name), found \"Other\""},
        BadFile{R"({"templates": ["Coin", "Koin"]})", "Bad.json: templates[1]: expected a template name, found \"Koin\" (there is no templates/Koin.json)"},
        BadFile{R"({"templates": ["../Bad"]})", "Bad.json: templates[0]: expected a template name, found \"../Bad\""},
        BadFile{R"({"settings": 3})", "Bad.json: settings: expected a record {...}, found 3"},
        BadFile{R"({"objects": [{"name": "L", "components": {"Lamp": {"onClick": [{"object": "B", "component": "Gauge", "operation": "Rest", "args": [1]}]}}}, {"name": "B", "components": {"Gauge": {}}}]})", "Bad.json: objects[0].components.Lamp.onClick[0].operation: Gauge has no operation \"Rest\""},
        BadFile{R"({"objects": [{"name": "L", "components": {"Lamp": {"onClick": [{"object": "B", "component": "Gauge", "operation": "Reset"}]}}}, {"name": "B", "components": {"Gauge": {}}}]})", "Bad.json: objects[0].components.Lamp.onClick[0].args: Reset takes 1 argument(s), found 0"},
        BadFile{R"({"objects": [{"name": "L", "components": {"Lamp": {"onClick": [{"object": "B", "component": "Gauge", "operation": "Reset", "args": ["x"]}]}}}, {"name": "B", "components": {"Gauge": {}}}]})", "Bad.json: objects[0].components.Lamp.onClick[0].args[0]: expected an int, found \"x\""},
        BadFile{R"({"objects": [{"name": "L", "components": {"Lamp": {"onClick": [{"object": "L", "component": "Gauge", "operation": "Reset", "args": [1]}]}}}]})", "Bad.json: objects[0].components.Lamp.onClick[0].object: expected an object with a Gauge, found \"L\" without one"},
        BadFile{R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0, 0]}}]})", "Bad.json: invalid JSON: number overflow parsing '1e999'"},
        BadFile{std::string(70, '[') + std::string(70, ']'), "Bad.json: nested deeper than 64 levels"},
        // Depth is checked while the text is read: the broken rest is never reached.
        BadFile{std::string(100, '[') + "oops", "Bad.json: nested deeper than 64 levels"},
        BadFile{std::string(1000000, '['), "Bad.json: nested deeper than 64 levels"},
        BadFile{repeat(R"({"a": [)", 500000), "Bad.json: nested deeper than 64 levels"},
        BadFile{R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})", "Bad.json: objects[0].name: the key \"name\" is given twice in one record"},
        BadFile{R"({"objects": [], "settings": {}, "objects": []})", "Bad.json: objects: the key \"objects\" is given twice in one record"},
        BadFile{gauge(R"({"steps": [1, 2], "stops": [{"at": 1}, {"at": 2, /* again */ "at": 3}]})"), "Bad.json: objects[1].components.Gauge.stops[1].at: the key \"at\" is given twice in one record"},
        BadFile{manyKeys(20) + R"(, "k3": 1}]})", "Bad.json: objects[0].k3: the key \"k3\" is given twice in one record"},
        BadFile{gauge(R"({"player": "Dup"})"), "templates/Dup.json: components.Gauge.level: the key \"level\" is given twice in one record"}));

// The caller passes the bare scene name; the message shows it with .json added.
TEST(BadFilesElsewhere, AMissingSceneFileIsNamed) {
  scenetest::Files files;
  engine::World world;
  EXPECT_EQ(files.loader().tryLoad(world, "Nowhere"), "Nowhere.json: no such file");
}

// Guards against an overeager check for repeated keys: "name", "components" and "level" each occur
// twice in the text, but once per record. Both comment styles must be accepted, and an empty
// string means success.
TEST(BadFilesElsewhere, TheSameKeyInDifferentRecordsAndCommentsAreFine) {
  scenetest::Files files;
  files.byPath["Ok.json"] = R"({
    // two objects, each with its own "name"
    "objects": [{"name": "A", "components": {"Gauge": {"level": 1}}},
                /* the second */ {"name": "B", "components": {"Gauge": {"level": 2}}}]
  })";
  engine::World world;
  EXPECT_EQ(files.loader().tryLoad(world, "Ok"), "");
  EXPECT_EQ(world.objectCount(), 2u);
}

TEST(BadFilesElsewhere, ASceneFileHoldingMoreObjectsThanASceneMayIsRefused) {
  std::string objects;
  // The <= makes exactly one object too many, 20001 for a limit of 20000. The expected message
  // spells out both numbers, so it has to change along with kMaxSceneObjects.
  for (size_t i = 0; i <= engine::World::kMaxSceneObjects; ++i)
    objects += std::string(i ? "," : "") + R"({"name": "o"})";
  scenetest::Files files;
  files.byPath["Big.json"] = R"({"objects": [)" + objects + "]}";
  engine::World world;
  EXPECT_EQ(files.loader().tryLoad(world, "Big"),
            "Big.json: objects: expected at most 20000 objects (the most one scene may hold), found 20001");
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(BadFilesElsewhere, ObjectsNestedTooDeeplyAreRefused) {
  std::string objects = R"({"name": "leaf"})";
  // Each round wraps the text in a record and a list, two JSON levels. Forty rounds give 80, and
  // with the leaf and the outer record and list the text is 83 deep, well past 64.
  for (int i = 0; i < 40; ++i) objects = R"({"name": "n", "children": [)" + objects + "]}";
  scenetest::Files files;
  files.byPath["Deep.json"] = R"({"objects": [)" + objects + "]}";
  engine::World world;
  std::string error = files.loader().tryLoad(world, "Deep");
  // Either limit may catch it first; what matters is that it is refused cleanly.
  EXPECT_NE(error.find("Deep.json: "), std::string::npos) << error;
  // Only the wording shared by both limits is checked, so the test holds whichever one answers.
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
