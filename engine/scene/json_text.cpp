// Reading a scene file's text into JSON, with the rules nlohmann leaves to us: nesting is
// bounded while the text is read (a file of a million '[' must not build a 400 MB tree
// before anyone looks at it), and a key given twice in one record is an error rather than
// the last one silently winning. Comments (// and /* */) are allowed.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/scene_build.h"

namespace engine::scene::build {

namespace {
// Deeper than this is refused (a real scene file is a dozen levels deep). A record or list
// at the top is level 1, its members level 2, and so on.
constexpr size_t kMaxJsonDepth = 64;

// Stops the parse from inside nlohmann's callback; turned into a FileError below.
struct Refusal {
  std::string where;
  std::string what;
};

// Follows the parse event by event: the open records and lists, where in the file the
// parse is, and the keys each open record has seen.
class Structure {
 public:
  void opened(bool record) {
    item();
    if (open_.size() + 1 > kMaxJsonDepth) throw Refusal{"", tooDeep()};
    open_.push_back({record, {}, {}, 0});
  }
  void closed() { open_.pop_back(); }
  void scalar() {
    item();
    if (open_.size() + 1 > kMaxJsonDepth) throw Refusal{"", tooDeep()};
  }
  void key(const std::string& name) {
    Open& record = open_.back();
    if (record.has(name)) {
      record.keys.push_back(name);
      throw Refusal{where(), "the key \"" + name + "\" is given twice in one record"};
    }
    record.add(name);
  }

 private:
  struct Open {
    bool record;
    // A record's keys in order, the last one the member being read. Records have a handful
    // of keys, searched in place; a long one gets an index, so a hostile file of a million
    // keys costs no more than reading them.
    std::vector<std::string> keys;
    std::unordered_set<std::string> index;
    size_t items;  // elements begun so far (lists)

    static constexpr size_t kSearchedInPlace = 16;
    bool has(const std::string& name) const {
      if (!index.empty()) return index.count(name) > 0;
      for (const std::string& k : keys)
        if (k == name) return true;
      return false;
    }
    void add(const std::string& name) {
      keys.push_back(name);
      if (!index.empty()) index.insert(name);
      else if (keys.size() > kSearchedInPlace) index.insert(keys.begin(), keys.end());
    }
  };
  static std::string tooDeep() { return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }
  // A value starts: in a list it is the next element.
  void item() {
    if (!open_.empty() && !open_.back().record) ++open_.back().items;
  }
  // "objects[2].components.Magnet.stops[0]": the place of the value being read.
  std::string where() const {
    std::string w;
    for (const Open& o : open_) w = o.record ? member(w, o.keys.back()) : element(w, o.items - 1);
    return w;
  }

  std::vector<Open> open_;
};
}  // namespace

Json Build::parseJson(const std::string& file, const std::string& text) {
  Structure structure;
  auto follow = [&structure](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: structure.opened(true); break;
      case Json::parse_event_t::array_start: structure.opened(false); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end: structure.closed(); break;
      case Json::parse_event_t::key: structure.key(parsed.get_ref<const std::string&>()); break;
      case Json::parse_event_t::value: structure.scalar(); break;
    }
    return true;
  };
  try {
    return Json::parse(text, follow, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Refusal& r) {
    throw FileError(file, r.where, r.what);
  } catch (const Json::exception& e) {
    // Syntax errors and number overflow ("1e999") both land here. nlohmann's text starts
    // with "[json.exception.parse_error.101] parse error at ...".
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw FileError(file, "", "invalid JSON: " + what);
  }
}

}  // namespace engine::scene::build
