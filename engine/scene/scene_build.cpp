/*
 * Turns scene and template files into world objects in two passes. The checking pass parses a file
 * into a Document of object plans, brings in the templates it lists or refers to, and runs the
 * components' registration bodies on scratch components, so errors appear before create() makes an
 * object. create() then makes the planned objects and runs the same bodies on the real components,
 * when references have something to point at. Both passes share docs_, templates_ and creating_,
 * so checkScene or checkTemplate must come before create().
 */
#include "engine/scene/scene_build.h"

#include <typeindex>

namespace engine::scene::build {

namespace {
// Objects nested deeper than this are refused (a real scene is a handful of levels deep).
constexpr int kMaxObjectDepth = 32;

// Leaves the place out when it is empty, as for errors about the whole file: "a.json: no such
// file" against "a.json: objects[2].name: ...".
std::string joinMessage(const std::string& file, const std::string& where, const std::string& what) {
  return where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
}

// Objects parsed so far, children included (objects nest at most kMaxObjectDepth deep).
size_t countObjects(const std::vector<std::unique_ptr<ObjectSpec>>& list) {
  size_t n = list.size();
  for (const auto& o : list) n += countObjects(o->children);
  return n;
}

// The name becomes part of "templates/<name>.json", so separators and the dot names are refused to
// keep it a single file name. The ban on '/' also separates template names from paths to child
// objects.
bool validTemplateName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

// The object's own keys; the template root also lists the templates it uses.
struct TransformRecord {
  // These values stand when the file leaves out a member or the whole transform. Rotation stays in
  // Euler angles until createObject applies it.
  Vec3 position{}, rotation{}, scale = Vec3::one();
  void fields(Fields& f) {
    f.field("position", position);
    f.field("rotation", rotation);
    f.field("scale", scale);
  }
};

struct ShapeRecord {
  Shape shape;
  void fields(Fields& f) {
    // The position in this list is what gets stored, so the order must match the values of
    // shape.kind: "box" is 0 and "plane" is 4.
    f.field("kind", shape.kind, {"box", "cylinder", "sphere", "capsule", "plane"});
    f.field("size", shape.size);
    f.field("color", shape.color);
  }
};
}  // namespace

FileError::FileError(const std::string& file, const std::string& where, const std::string& what)
    : std::runtime_error(joinMessage(file, where, what)) {}

// Builds places step by step: member("objects[2]", "name") gives "objects[2].name", and an empty
// place gives just "name".
std::string member(const std::string& where, std::string_view name) {
  return where.empty() ? std::string(name) : where + "." + std::string(name);
}

std::string element(const std::string& where, size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// Short text for the "found ..." part of messages. Lists and records are summarised, so a large
// value does not flood the message.
std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      std::string s = v.get<std::string>();
      // A string of 50 characters is shown as its first 40 followed by "...".
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "\"" + s + "\"";
    }
    case Json::value_t::array: return "a list of " + std::to_string(v.size());
    case Json::value_t::object: return "a record {...}";
    case Json::value_t::discarded: return "nothing";
    default: return v.dump();
  }
}

// Reads one file into a new Document, then checks the templates it lists. Component fields are not
// checked here; the callers run checkFields afterwards, when the paths of this document are known.
Document& Build::parse(const std::string& relativePath, const std::string& name, bool isTemplate) {
  auto text = files_(relativePath);
  if (!text) throw FileError(relativePath, "", "no such file");
  auto doc = std::make_unique<Document>();
  doc->file = relativePath;
  doc->name = name;
  doc->isTemplate = isTemplate;
  doc->root = parseJson(relativePath, *text);
  // docs_ holds pointers, so this reference stays valid when templates parsed below make docs_
  // grow.
  Document& d = *doc;
  // Added before any listed template is parsed, so the document that starts the build stays at the
  // front, where settings() looks for it.
  docs_.push_back(std::move(doc));
  // Registered before its contents are read, so templates that list each other find this entry
  // instead of parsing the file again.
  if (isTemplate) templates_[name] = &d;

  const Json& root = d.root;
  if (!root.is_object()) throw FileError(d.file, "", "expected a record {...}, found " + describe(root));
  std::vector<std::string> listed;
  auto readTemplateList = [&](const Json& list) {
    if (!list.is_array()) throw FileError(d.file, "templates", "expected a list, found " + describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string() || !validTemplateName(list[i].get<std::string>()))
        throw FileError(d.file, element("templates", i),
                        "expected a template name, found " + describe(list[i]));
      listed.push_back(list[i].get<std::string>());
    }
  };
  // A template file is itself one object, so parseObject reports its unknown keys. A scene file is
  // a record around a list of objects, and its keys are checked below.
  if (isTemplate) {
    auto root_ = parseObject(d, root, "", "", 0);
    // References and file lookup both use this name, so the root object and the file must agree on
    // it.
    if (root_->name != name)
      throw FileError(d.file, "name",
                      "expected \"" + name + "\" (the file's name), found \"" + root_->name + "\"");
    d.roots.push_back(std::move(root_));
    if (auto it = root.find("templates"); it != root.end()) readTemplateList(*it);
  } else {
    for (auto& [key, value] : root.items())
      if (key != "settings" && key != "templates" && key != "objects")
        throw FileError(d.file, key, "unknown key (a scene has settings, templates, objects)");
    if (auto it = root.find("settings"); it != root.end() && !it->is_object())
      throw FileError(d.file, "settings", "expected a record {...}, found " + describe(*it));
    if (auto it = root.find("templates"); it != root.end()) readTemplateList(*it);
    auto objects = root.find("objects");
    if (objects != root.end()) {
      if (!objects->is_array())
        throw FileError(d.file, "objects", "expected a list, found " + describe(*objects));
      for (size_t i = 0; i < objects->size(); ++i)
        d.roots.push_back(parseObject(d, (*objects)[i], element("objects", i), "", 0));
      // The world refuses spawns past its limit; a file must not get round it.
      if (size_t n = countObjects(d.roots); n > World::kMaxSceneObjects)
        throw FileError(d.file, "objects",
                        "expected at most " + std::to_string(World::kMaxSceneObjects) +
                            " objects (the most one scene may hold), found " + std::to_string(n));
    }
  }
  // Runs after d.roots is filled: a listed template may refer back to this one, and findObject
  // then takes its first root.
  for (size_t i = 0; i < listed.size(); ++i) checkTemplate(listed[i], d.file, element("templates", i));
  return d;
}

// Plans one object and, recursively, its children. Only the shape of the components is checked,
// because references in their fields may name objects that come later in the file.
std::unique_ptr<ObjectSpec> Build::parseObject(Document& doc, const Json& j, const std::string& where,
                                               const std::string& parentPath, int depth) {
  // Roots start at depth 0, so depths 0 to 31 are accepted.
  if (depth >= kMaxObjectDepth)
    throw FileError(doc.file, where, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
  auto o = std::make_unique<ObjectSpec>();
  o->where = where;
  // No build is passed: an object's own keys hold plain values, and references are not resolved at
  // this stage.
  JsonFieldReader r(nullptr, doc.file, j, where);
  r.beginRecord();
  Fields f(&r, nullptr);
  // Tested separately, because reading an absent field does not fail by itself.
  if (!j.contains("name")) throw FileError(doc.file, where, "expected a \"name\"");
  f.field("name", o->name);
  if (o->name.empty() || o->name.find('/') != std::string::npos)
    throw FileError(doc.file, member(where, "name"), "expected a name without '/', found \"" + o->name + "\"");
  f.field("tag", o->tag);
  f.field("active", o->active);
  TransformRecord t;
  f.field("transform", t);
  o->position = t.position;
  o->rotation = t.rotation;
  o->scale = t.scale;
  ShapeRecord s;
  f.field("shape", s);
  // Copied only when the key exists, so an object without a shape stays different from one with a
  // default shape.
  if (j.contains("shape")) o->shape = s.shape;
  // These keys are read further down without the reader, so they are marked before endRecord looks
  // for unknown ones. "templates" is accepted just on a template's root.
  r.markRead("components");
  r.markRead("children");
  if (depth == 0 && doc.isTemplate) r.markRead("templates");
  r.endRecord();

  // A "Door" under "Room" is registered as "Room/Door". Names cannot contain '/', so each
  // separator marks one level.
  std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
  // The first object of a path wins, as with World::find.
  doc.byPath.emplace(path, o.get());
  if (auto it = j.find("components"); it != j.end())
    parseComponents(doc, *o, *it, member(where, "components"));
  if (auto it = j.find("children"); it != j.end()) {
    std::string childrenWhere = member(where, "children");
    if (!it->is_array()) throw FileError(doc.file, childrenWhere, "expected a list, found " + describe(*it));
    for (size_t i = 0; i < it->size(); ++i)
      o->children.push_back(parseObject(doc, (*it)[i], element(childrenWhere, i), path, depth + 1));
  }
  return o;
}

// Accepts a record keyed by type name or a list of records with a "type", and passes both to add.
// Fields are left for fill; only the type and "enabled" are settled here.
void Build::parseComponents(Document& doc, ObjectSpec& o, const Json& j, const std::string& where) {
  Registry& registry = Registry::instance();
  auto add = [&](const std::string& typeName, const Json& block, const std::string& at,
                 const std::string& typeWhere, bool listForm) {
    const ComponentType* type = registry.find(typeName);
    if (!type) throw FileError(doc.file, typeWhere, "unknown component type \"" + typeName + "\"");
    if (registry.conflicted(typeName))
      throw FileError(doc.file, typeWhere, "component type \"" + typeName + "\" is registered twice");
    ComponentSpec c;
    c.type = type;
    // Points into the document's JSON tree, which fill reads again in the creating pass, so the
    // tree must not be changed or moved before then.
    c.data = &block;
    c.where = at;
    c.listForm = listForm;
    if (!block.is_object()) throw FileError(doc.file, at, "expected a record {...}, found " + describe(block));
    if (auto e = block.find("enabled"); e != block.end()) {
      if (!e->is_boolean())
        throw FileError(doc.file, member(at, "enabled"), "expected true or false, found " + describe(*e));
      c.enabled = e->get<bool>();
    }
    // Gives the checking pass an instance to write fields into before the real component exists.
    c.scratch = type->make();
    o.components.push_back(std::move(c));
  };
  if (j.is_object()) {
    for (auto& [key, block] : j.items()) add(key, block, member(where, key), member(where, key), false);
  } else if (j.is_array()) {
    // The list form allows two components of one type on an object.
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& block = j[i];
      std::string at = element(where, i);
      auto type = block.is_object() ? block.find("type") : block.end();
      if (!block.is_object() || type == block.end() || !type->is_string())
        throw FileError(doc.file, at, "expected a record with a \"type\", found " + describe(block));
      add(type->get<std::string>(), block, at, member(at, "type"), true);
    }
  } else {
    throw FileError(doc.file, where, "expected a record of components by type, found " + describe(j));
  }
}

// Runs every component's registration body against its block: on the scratch components
// while checking, on the created ones while filling.
void Build::fill(Document& doc, ObjectSpec& o) {
  for (ComponentSpec& c : o.components) {
    Component* target = creating_ ? c.created : c.scratch.get();
    JsonFieldReader r(this, doc.file, *c.data, c.where);
    r.setDocument(&doc);
    r.beginRecord();
    // "enabled" and "type" were handled by parseComponents and are not fields of the component, so
    // they are marked to keep endRecord from refusing them.
    r.markRead("enabled");
    if (c.listForm) r.markRead("type");
    Fields f(&r, nullptr);
    // The same body runs in both passes. While checking, its values land in the scratch component
    // and references are resolved but not stored.
    c.type->describe(f, *target);
    r.endRecord();
  }
  for (auto& child : o.children) fill(doc, *child);
}

// Also does the filling: create() calls it again with creating_ set, and fill then writes to the
// created components.
void Build::checkFields(Document& doc) {
  for (auto& root : doc.roots) fill(doc, *root);
}

Document& Build::checkScene(const std::string& name) {
  Document& doc = parse(name + ".json", name, false);
  checkFields(doc);
  return doc;
}

// Returns the template's document, from this build, from the world or from a file, in that order.
// askedFrom and where place the error at the reference and not in the missing file.
Document& Build::checkTemplate(const std::string& name, const std::string& askedFrom,
                               const std::string& where) {
  // The entry may still be in the middle of its own check. Returning it anyway ends the recursion
  // when A lists B and B lists A.
  if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
  if (GameObject* existing = world_.findTemplate(name)) {
    // The world's own template stands in: its components are already made.
    auto doc = std::make_unique<Document>();
    doc->file = "templates/" + name + ".json";
    doc->name = name;
    doc->isTemplate = true;
    // Marks a document without JSON behind it. create() skips it, so its objects are neither made
    // a second time nor filled from the null data of these plans.
    doc->existing = existing;
    auto root = std::make_unique<ObjectSpec>();
    root->name = name;
    root->created = existing;
    for (auto& c : existing->components()) {
      ComponentSpec plan;
      const Component& component = *c;
      plan.type = Registry::instance().find(std::type_index(typeid(component)));
      plan.created = c.get();
      root->components.push_back(std::move(plan));
    }
    doc->byPath.emplace(name, root.get());
    doc->roots.push_back(std::move(root));
    Document& d = *doc;
    docs_.push_back(std::move(doc));
    templates_[name] = &d;
    return d;
  }
  std::string path = "templates/" + name + ".json";
  // The name is tested first, so files_ is not asked for a path built from an unsuitable name.
  if (!validTemplateName(name) || !files_(path))
    throw FileError(askedFrom, where, "expected a template name, found \"" + name + "\" (there is no " +
                                          path + ")");
  Document& doc = parse(path, name, true);
  checkFields(doc);
  return doc;
}

// Looks in the document's own paths first, so an object there hides a template of the same name.
// Returns null when nothing matches, and the reader words the error.
ObjectSpec* Build::findObject(Document& doc, const std::string& path, const std::string& where) {
  if (auto it = doc.byPath.find(path); it != doc.byPath.end()) return it->second;
  if (!validTemplateName(path)) return nullptr;
  if (auto it = templates_.find(path); it != templates_.end()) return it->second->roots.front().get();
  // Templates in use were loaded while checking. Stopping here also keeps a lookup from adding to
  // docs_ while create() loops over it.
  if (creating_) return nullptr;
  // Tested before checkTemplate, which would throw for a missing template where this function has
  // to return null.
  if (!world_.findTemplate(path) && !files_("templates/" + path + ".json")) return nullptr;
  return checkTemplate(path, doc.file, where).roots.front().get();
}

// Needs at least one document. Null means that the build started from a template or that the scene
// has no settings.
const Json* Build::settings() const {
  const Json& root = docs_.front()->root;
  if (docs_.front()->isTemplate) return nullptr;
  auto it = root.find("settings");
  return it == root.end() ? nullptr : &*it;
}

// Makes the object, its components and then its children, recording each in its plan so that
// references can find it. Only a template's root goes through createTemplate; its children are
// ordinary objects under it.
GameObject& Build::createObject(ObjectSpec& o, GameObject* parent, bool asTemplate) {
  GameObject& g = asTemplate && !parent ? world_.createTemplate(o.name) : world_.createObject(o.name, parent);
  o.created = &g;
  g.transform().setLocalPosition(o.position);
  g.transform().setLocalEulerAngles(o.rotation);
  g.transform().setLocalScale(o.scale);
  g.setTag(o.tag);
  g.shape = o.shape;
  for (ComponentSpec& c : o.components) {
    c.created = &c.type->add(g);
    if (!c.enabled) c.created->setEnabled(false);
  }
  for (auto& child : o.children) createObject(*child, &g, asTemplate);
  // Done last, after the components and children have been added.
  if (!o.active) g.setActive(false);
  return g;
}

// Requires a finished check, since it relies on the plans and the loaded templates.
void Build::create() {
  creating_ = true;
  world_.beginBatch();
  try {
    // Objects of all parsed documents are made before any field is filled, so a reference can
    // point to an object later in the file or in another document.
    for (auto& doc : docs_) {
      if (doc->existing) continue;
      for (auto& root : doc->roots) createObject(*root, nullptr, doc->isTemplate);
    }
    for (auto& doc : docs_)
      if (!doc->existing) checkFields(*doc);
  } catch (...) {
    // The batch is closed on failure too, before the error goes on to the caller. Objects already
    // made are not removed here.
    world_.endBatch();
    throw;
  }
  world_.endBatch();
}

}  // namespace engine::scene::build
