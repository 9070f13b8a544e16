/*
 * Converts values in a parsed JSON tree into engine types, or throws a FileError naming the place
 * in the file. A stack of frames holds the value being read, its place and the names asked for in
 * it. Callers push with enterMember or enterElement, read the top frame, then pop with
 * leaveMember. Within a record, beginRecord comes first and endRecord last, when the names asked
 * for show which keys are unknown. References resolve through the Build, which runs the same reads
 * twice: once to check them and once, while creating, to store the results.
 */
#include <cmath>
#include <limits>

#include "engine/core/text.h"
#include "engine/scene/operation_call.h"
#include "engine/scene/scene_build.h"

namespace engine::scene::build {

namespace {
// Deeper data than this is refused: field lists inside records inside lists stop here, so
// a hostile file cannot run the reader out of stack.
constexpr size_t kMaxFrames = 48;

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The set is ordered, so messages list the names alphabetically whatever order they were asked for
// in.
std::string joinNames(const std::set<std::string, std::less<>>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// "#rrggbb" or "#rrggbbaa" -> colour; nullopt when the text is not one.
std::optional<Color> parseHexColor(const std::string& s) {
  // The length test comes first: it guarantees that s[0] exists and that the digits after '#' form
  // whole pairs.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the six-digit form gives an opaque colour.
  float parts[4] = {1, 1, 1, 1};
  // i steps over digit pairs and k over channels. For "#ff8000", "ff" gives 255 and 1.0, "80"
  // gives 8 * 16 + 0 = 128 and about 0.502, and "00" gives 0.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int v = 0;
    for (size_t j = i; j < i + 2; ++j) {
      char ch = s[j];
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    parts[k] = static_cast<float>(v) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}
}  // namespace

// A null build makes a reader for plain values: references are refused and creating() is false.
// The reader keeps a pointer to value, so the JSON must outlive it.
JsonFieldReader::JsonFieldReader(Build* build, const std::string& file, const Json& value,
                                 std::string where)
    : build_(build), file_(file) {
  frames_.push_back({&value, std::move(where), {}});
}

void JsonFieldReader::fail(const std::string& what) const { fail(frames_.back().where, what); }

// Never returns. The read functions rely on this and use a value right after a failed check
// without an else branch.
void JsonFieldReader::fail(const std::string& where, const std::string& what) const {
  throw FileError(file_, where, what);
}

// Notes the name before looking it up, so an absent optional field still counts as known in
// endRecord. On false nothing was pushed, and leaveMember must not be called.
bool JsonFieldReader::enterMember(std::string_view name) {
  Frame& record = frames_.back();
  record.asked.emplace(name);
  auto it = record.value->find(name);
  if (it == record.value->end()) return false;
  // Tested before the push, so the message names the enclosing record and the stack never exceeds
  // kMaxFrames, the root frame included.
  if (frames_.size() >= kMaxFrames) fail("fields nested too deeply");
  frames_.push_back({&*it, member(record.where, name), {}});
  return true;
}

// Undoes one enterMember or enterElement; both push a single frame. The names asked for in that
// frame are lost, so endRecord has to come earlier.
void JsonFieldReader::leaveMember() { frames_.pop_back(); }

// Accepts a key that the caller handles without enterMember, as parseObject does for "children".
// Otherwise endRecord would report it as unknown.
void JsonFieldReader::markRead(const std::string& name) { frames_.back().asked.insert(name); }

void JsonFieldReader::read(int& value) {
  const Json& v = current();
  // A number written with a fraction, such as 1.0, is not an integer to nlohmann and goes to the
  // last failure.
  if (v.is_number_integer()) {
    // Both signed and unsigned JSON integers land here; anything outside int is refused.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      // Compared as uint64_t before the cast, so a large value cannot wrap to a negative int:
      // 2147483647 passes and 2147483648 is refused.
      if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        value = static_cast<int>(u);
        return;
      }
    } else {
      auto s = v.get<int64_t>();
      if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) {
        value = static_cast<int>(s);
        return;
      }
    }
    fail("expected an int, found " + describe(v) + " (out of range)");
  }
  fail("expected an int, found " + describe(v));
}

// Takes the place as a parameter because readNumbers uses it for list elements, which get no frame
// of their own.
float JsonFieldReader::readNumber(const Json& v, const std::string& where,
                                  const char* expected) const {
  if (!v.is_number()) fail(where, std::string("expected ") + expected + ", found " + describe(v));
  double d = v.get<double>();
  // The range is tested while the value is still a double, because converting one beyond float's
  // range is undefined. 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    fail(where, std::string("expected ") + expected + ", found " + describe(v) + " (out of range)");
  return static_cast<float>(d);
}

void JsonFieldReader::read(float& value) {
  value = readNumber(current(), frames_.back().where, "a number");
}

void JsonFieldReader::read(double& value) {
  const Json& v = current();
  if (!v.is_number()) fail("expected a number, found " + describe(v));
  // No range test is needed, as the parser has already refused numbers that overflow a double.
  // Integers beyond 2^53 may be rounded.
  value = v.get<double>();
}

void JsonFieldReader::read(bool& value) {
  const Json& v = current();
  if (!v.is_boolean()) fail("expected true or false, found " + describe(v));
  value = v.get<bool>();
}

void JsonFieldReader::read(std::string& value) {
  const Json& v = current();
  if (!v.is_string()) fail("expected a string, found " + describe(v));
  value = v.get<std::string>();
}

// Checks the length before any element, so callers may index the result up to minCount - 1 without
// a test. A bad element is reported at its own place, such as "size[1]".
std::vector<float> JsonFieldReader::readNumbers(size_t minCount, size_t maxCount,
                                                const char* expected) {
  const Json& v = current();
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    fail(std::string("expected ") + expected + ", found " + describe(v));
  std::vector<float> out;
  for (size_t i = 0; i < v.size(); ++i)
    out.push_back(readNumber(v[i], element(frames_.back().where, i), "a number"));
  return out;
}

void JsonFieldReader::read(Vec2& value) {
  auto n = readNumbers(2, 2, "[x, y]");
  value = {n[0], n[1]};
}

void JsonFieldReader::read(Vec3& value) {
  auto n = readNumbers(3, 3, "[x, y, z]");
  value = {n[0], n[1], n[2]};
}

// The file holds three angles in degrees, not the four components of a quaternion.
void JsonFieldReader::read(Quat& value) {
  auto n = readNumbers(3, 3, "Euler degrees [x, y, z]");
  value = Quat::euler(n[0], n[1], n[2]);
}

void JsonFieldReader::read(Color& value) {
  const Json& v = current();
  if (v.is_string()) {
    auto c = parseHexColor(v.get<std::string>());
    if (!c) fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + describe(v));
    value = *c;
    return;
  }
  auto n = readNumbers(3, 4, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  // List channels are used as written, without dividing by 255 as the hex form does. A missing
  // fourth number means opaque.
  value = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// Stores the position of the matching name, so the order of names must follow the values of the
// enum: with "box", "cylinder", "sphere", the text "sphere" gives 2. Case matters.
void JsonFieldReader::readEnum(int& value, EnumNames names) {
  const Json& v = current();
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + quote(n);
  if (v.is_string()) {
    int i = 0;
    for (std::string_view n : names) {
      if (n == v.get_ref<const std::string&>()) {
        value = i;
        return;
      }
      ++i;
    }
  }
  fail("expected one of " + list + ", found " + describe(v));
}

// Returns the length for the caller's loop over enterElement. A fixedSize of 0 accepts any length,
// including an empty list.
size_t JsonFieldReader::beginList(size_t fixedSize) {
  const Json& v = current();
  if (!v.is_array()) fail("expected a list, found " + describe(v));
  if (fixedSize && v.size() != fixedSize)
    fail("expected a list of " + std::to_string(fixedSize) + " values, found " +
         std::to_string(v.size()));
  return v.size();
}

// The index must be below the size beginList returned; it is not tested here.
void JsonFieldReader::enterElement(size_t index) {
  if (frames_.size() >= kMaxFrames) fail("fields nested too deeply");
  Frame& list = frames_.back();
  frames_.push_back({&(*list.value)[index], element(list.where, index), {}});
}

void JsonFieldReader::beginRecord() {
  const Json& v = current();
  if (!v.is_object()) fail("expected a record {...}, found " + describe(v));
}

// Call with the record's own frame on top, after its last field. A field asked for later would be
// reported as unknown if the file has it.
void JsonFieldReader::endRecord() {
  const Frame& record = frames_.back();
  for (auto& [key, value] : record.value->items())
    if (!record.asked.count(key))
      fail(member(record.where, key), "unknown field (known fields: " + joinNames(record.asked) + ")");
}

bool JsonFieldReader::creating() const { return build_ && build_->creating(); }

// Resolves a path to its plan and never returns null. The value is passed in, since readCalls
// reads "object" straight from the call and not from the top frame.
ObjectSpec* JsonFieldReader::target(const Json& v, const std::string& where, const char* expected) {
  if (!v.is_string()) fail(where, std::string("expected ") + expected + ", found " + describe(v));
  // Needs both a build and a document set with setDocument, because a path is looked up in its own
  // document first.
  if (!build_ || !doc_) fail(where, "references are not allowed here");
  const std::string& path = v.get_ref<const std::string&>();
  ObjectSpec* plan = build_->findObject(*doc_, path, where);
  if (!plan)
    fail(where, std::string("expected ") + expected + ", found " + quote(path) +
                    ", which names nothing");
  return plan;
}

void JsonFieldReader::readObject(Ref<GameObject>& ref) {
  const Json& v = current();
  if (v.is_null()) {
    ref.reset();
    return;
  }
  ObjectSpec* plan = target(v, frames_.back().where, "a path or a template name");
  // The checking pass stops at proving that the path resolves; plan->created is set by
  // createObject, which runs before fields are filled.
  if (creating()) ref = Ref<GameObject>(plan->created);
}

// Picks the first component in the object's order that match accepts, so with two of one type the
// earlier one is taken.
void JsonFieldReader::readComponent(ComponentMatch match, std::string_view typeName,
                                    const std::function<void(Component*)>& set) {
  const Json& v = current();
  if (v.is_null()) {
    set(nullptr);
    return;
  }
  ObjectSpec* plan = target(v, frames_.back().where, "a path to an object");
  for (ComponentSpec& c : plan->components) {
    // Templates the world already had come with created components and no scratch ones.
    Component* candidate = c.created ? c.created : c.scratch.get();
    if (candidate && match(*candidate)) {
      // While checking, the candidate may be a scratch component, so it is not handed out.
      if (creating()) set(candidate);
      return;
    }
  }
  fail("expected an object with a " + std::string(typeName) + ", found " +
       quote(v.get<std::string>()) + " without one");
}

// Checks each call completely while the file is read, so a wrong name or argument is reported with
// its place and not when the call is made.
void JsonFieldReader::readCalls(const std::function<void(std::function<void()>)>& add) {
  size_t n = beginList(0);
  Registry& registry = Registry::instance();
  for (size_t i = 0; i < n; ++i) {
    enterElement(i);
    beginRecord();
    const Json& call = current();
    const std::string where = frames_.back().where;
    // Members are read from the call directly and not through enterMember, so endRecord could not
    // tell known keys from unknown ones; they are compared here.
    for (auto& [key, value] : call.items())
      if (key != "object" && key != "component" && key != "operation" && key != "args")
        fail(member(where, key), "unknown key (a call has object, component, operation, args)");
    auto text = [&](const char* key) -> std::string {
      auto it = call.find(key);
      if (it == call.end() || !it->is_string())
        fail(member(where, key), std::string("expected a string, found ") +
                                     (it == call.end() ? "nothing" : describe(*it)));
      return it->get<std::string>();
    };
    std::string typeName = text("component"), opName = text("operation");
    auto objectIt = call.find("object");
    if (objectIt == call.end())
      fail(member(where, "object"), "expected a path to an object, found nothing");
    ObjectSpec* plan = target(*objectIt, member(where, "object"), "a path to an object");
    const ComponentType* type = registry.find(typeName);
    if (!type) fail(member(where, "component"), "unknown component type " + quote(typeName));
    bool present = false;
    // callOperation looks the component up by type name later, so the object must already have one
    // of exactly this type.
    for (ComponentSpec& c : plan->components) present = present || c.type == type;
    if (!present)
      fail(member(where, "object"), "expected an object with a " + typeName + ", found " +
                                        quote(objectIt->get<std::string>()) + " without one");
    const Operation* op = registry.findOperation(*type, opName);
    if (!op) fail(member(where, "operation"), typeName + " has no operation " + quote(opName));
    // Operations take their arguments as text, so [3, true, "a"] becomes "3", "true", "a".
    std::vector<std::string> args;
    if (auto it = call.find("args"); it != call.end()) {
      std::string argsWhere = member(where, "args");
      if (!it->is_array()) fail(argsWhere, "expected a list, found " + describe(*it));
      for (size_t k = 0; k < it->size(); ++k) {
        const Json& a = (*it)[k];
        if (a.is_string()) args.push_back(a.get<std::string>());
        else if (a.is_boolean()) args.push_back(a.get<bool>() ? "true" : "false");
        else if (a.is_number_integer()) args.push_back(a.dump());
        else if (a.is_number()) args.push_back(text::fromFloat(a.get<float>()));
        else fail(element(argsWhere, k), "expected a number, true/false or a string, found " + describe(a));
      }
    }
    // The counts must agree before the loop below, which indexes op->args and args together.
    if (args.size() != op->args.size())
      fail(member(where, "args"), opName + " takes " + std::to_string(op->args.size()) +
                                      " argument(s), found " + std::to_string(args.size()));
    for (size_t k = 0; k < args.size(); ++k)
      if (std::string why = checkArgument(op->args[k], args[k]); !why.empty())
        fail(element(member(where, "args"), k), why);
    if (creating()) {
      // The closure copies the Ref, names and arguments, so it does not depend on this reader or
      // on the plan when it runs.
      Ref<GameObject> object(plan->created);
      add([object, typeName, opName, args] {
        // The object may be gone by the time the button is pressed: that is the game's
        // "missing reference" failure, logged by whoever runs the call.
        callOperation(*object, typeName, opName, args);
      });
    } else {
      // An empty call stands in while checking, so add runs once per list entry in both passes.
      add([] {});
    }
    leaveMember();
  }
}

}  // namespace engine::scene::build
