#pragma once
// Inside engine/scene only (it sees nlohmann-json): one load of a scene or template file
// with the templates it pulls in. Everything is parsed and checked first; objects are
// created only when the whole set is known to be good.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_loader.h"

namespace engine::scene::build {

using Json = nlohmann::json;

// A problem with a file: where in it, and what was expected. The first one stops the load.
struct FileError : std::runtime_error {
  FileError(const std::string& file, const std::string& where, const std::string& what);
};

// "objects[3].components" + "Magnet" -> "objects[3].components.Magnet".
std::string member(const std::string& where, std::string_view name);
std::string element(const std::string& where, size_t index);
// A short description of a value for "found ..." ("a string \"x\"", "a list", "null").
std::string describe(const Json& value);

struct ComponentSpec {
  const ComponentType* type = nullptr;
  const Json* data = nullptr;  // the block of fields (a record)
  std::string where;
  bool enabled = true;
  bool listForm = false;  // written as {"type": ..., fields...} in a list
  std::unique_ptr<Component> scratch;  // filled while checking; matches component references
  Component* created = nullptr;
};

struct ObjectSpec {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{}, rotation{}, scale = Vec3::one();
  std::optional<Shape> shape;
  std::vector<ComponentSpec> components;
  std::vector<std::unique_ptr<ObjectSpec>> children;
  std::string where;
  GameObject* created = nullptr;
};

// One parsed file.
struct Document {
  std::string file;  // as shown in messages: "Workshop.json", "templates/Coin.json"
  std::string name;
  bool isTemplate = false;
  Json root;
  std::vector<std::unique_ptr<ObjectSpec>> roots;
  std::map<std::string, ObjectSpec*, std::less<>> byPath;
  GameObject* existing = nullptr;  // a template the world already had
};


// One load: the main file and every template it reaches.
class Build {
 public:
  Build(World& world, FileSource files) : world_(world), files_(std::move(files)) {}

  // Parses a whole file (json_text.cpp); throws FileError on invalid JSON, data nested too
  // deeply (found while reading) or a key given twice in one record.
  static Json parseJson(const std::string& file, const std::string& text);
  // Parses and checks a scene file; throws FileError.
  Document& checkScene(const std::string& name);
  // Parses and checks a template file (once per name); throws FileError.
  Document& checkTemplate(const std::string& name, const std::string& askedFrom,
                          const std::string& where);
  // Creates every checked object and fills every component.
  void create();
  // The scene's file name and its settings block (null when it has none).
  const std::string& sceneFile() const { return docs_.front()->file; }
  const Json* settings() const;

  // The object a reference names from inside `doc`: a path in the same file, else a
  // template. While checking it may pull in the template file. nullptr when nothing.
  ObjectSpec* findObject(Document& doc, const std::string& path, const std::string& where);
  bool creating() const { return creating_; }

 private:
  Document& parse(const std::string& relativePath, const std::string& name, bool isTemplate);
  std::unique_ptr<ObjectSpec> parseObject(Document& doc, const Json& j, const std::string& where,
                                          const std::string& parentPath, int depth);
  void parseComponents(Document& doc, ObjectSpec& o, const Json& j, const std::string& where);
  void checkFields(Document& doc);
  void fill(Document& doc, ObjectSpec& o);
  GameObject& createObject(ObjectSpec& o, GameObject* parent, bool asTemplate);

  World& world_;
  FileSource files_;
  std::vector<std::unique_ptr<Document>> docs_;  // the main file first
  std::map<std::string, Document*, std::less<>> templates_;
  bool creating_ = false;
};

// Reads component fields from JSON for a Build: checking (on scratch components) or
// filling (on the created ones).
class JsonFieldReader : public FieldReader {
 public:
  // `build` is null where references make no sense (settings blocks).
  JsonFieldReader(Build* build, const std::string& file, const Json& value, std::string where);

  bool enterMember(std::string_view name) override;
  void leaveMember() override;
  void read(int& value) override;
  void read(float& value) override;
  void read(double& value) override;
  void read(bool& value) override;
  void read(std::string& value) override;
  void read(Vec2& value) override;
  void read(Vec3& value) override;
  void read(Quat& value) override;
  void read(Color& value) override;
  void readEnum(int& value, EnumNames names) override;
  size_t beginList(size_t fixedSize) override;
  void enterElement(size_t index) override;
  void beginRecord() override;
  void endRecord() override;
  void readObject(Ref<GameObject>& ref) override;
  void readComponent(ComponentMatch match, std::string_view typeName,
                     const std::function<void(Component*)>& set) override;
  void readCalls(const std::function<void(std::function<void()>)>& add) override;

  // References are resolved from inside this document.
  void setDocument(Document* doc) { doc_ = doc; }
  // Marks a member of the current record as read outside the fields ("enabled").
  void markRead(const std::string& name);

 private:
  struct Frame {
    const Json* value;
    std::string where;
    std::set<std::string, std::less<>> asked;  // member names the body asked for
  };
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  const Json& current() const { return *frames_.back().value; }
  bool creating() const;
  float readNumber(const Json& v, const std::string& where, const char* expected) const;
  std::vector<float> readNumbers(size_t minCount, size_t maxCount, const char* expected);
  ObjectSpec* target(const Json& v, const std::string& where, const char* expected);

  Build* build_;
  Document* doc_ = nullptr;
  std::string file_;
  std::vector<Frame> frames_;
  std::vector<size_t> records_;  // indices of frames that are records being read
};

}  // namespace engine::scene::build
