/*
 * Holds the registry of component types and the text side of operation calls. Static initialisers
 * fill the registry through add; lookups then go by name or C++ type, and a type's operations are
 * collected when first asked for by running its registration body without a reader. A bound
 * operation calls checkArguments before its strings are converted, so the converters need not
 * report errors. The registry's maps are guarded by one recursive mutex.
 */
#include "engine/scene/fields.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/text.h"

namespace engine::scene {

std::string checkArgument(ArgKind kind, const std::string& text) {
  switch (kind) {
    case ArgKind::Int:
      return text::parseInt(text) ? "" : "expected an int, found \"" + text + "\"";
    case ArgKind::Float:
    case ArgKind::Double:
      return text::parseFloat(text) ? "" : "expected a number, found \"" + text + "\"";
    case ArgKind::Bool:
      return text == "true" || text == "false" ? ""
                                               : "expected true or false, found \"" + text + "\"";
    case ArgKind::String:
      return "";
  }
  return "";
}

int argumentInt(const std::string& text) { return text::parseInt(text).value_or(0); }

double argumentNumber(const std::string& text) {
  // Doubles keep their digits: parse with strtod rather than through float.
  if (!text::parseFloat(text)) return 0;
  return std::strtod(text.c_str(), nullptr);
}

bool argumentBool(const std::string& text) { return text == "true"; }

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Double: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
  }
  return "?";
}

namespace detail {
void checkArguments(const Operation& op, const std::vector<std::string>& args) {
  // The counts must match first, as the loop indexes op.args by the position in args.
  if (args.size() != op.args.size())
    throw Failure(op.name + " takes " + std::to_string(op.args.size()) + " argument(s), given " +
                  std::to_string(args.size()));
  for (size_t i = 0; i < args.size(); ++i)
    if (std::string why = checkArgument(op.args[i], args[i]); !why.empty())
      throw Failure(op.name + " argument " + std::to_string(i + 1) + ": " + why);
}
}  // namespace detail

std::string Fields::demangledShortName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails. A name such as engine::Camera is then
  // cut after its last "::" to Camera; free accepts the null pointer of a failure.
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

Registry& Registry::instance() {
  // Built on first use: registrations run from static initialisers in any order.
  static Registry registry;
  return registry;
}

void Registry::add(ComponentType type) {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(type.name);
  if (it != byName_.end()) {
    // The same type twice (a test registering again) is harmless; two types under one
    // name would make files ambiguous, so loading that name reports it.
    if (it->second->type != type.type) conflicts_[type.name] = true;
    // The first registration stays in force in both cases.
    return;
  }
  auto owned = std::make_unique<ComponentType>(std::move(type));
  // Done before owned is moved away, while get() still gives the pointer. Moving the unique_ptr
  // leaves the object at its address, so byType_ stays valid.
  byType_.emplace(owned->type, owned.get());
  std::string name = owned->name;
  byName_.emplace(std::move(name), std::move(owned));
}

const ComponentType* Registry::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

bool Registry::conflicted(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return conflicts_.find(name) != conflicts_.end();
}

const std::vector<Operation>& Registry::operations(const ComponentType& type) {
  std::lock_guard lock(mutex_);
  // Cached by address, so pass the registry's own ComponentType, as find returns it, not a copy.
  auto it = operations_.find(&type);
  if (it != operations_.end()) return it->second;
  std::vector<Operation> ops;
  std::unique_ptr<Component> scratch = type.make();
  // With a null reader, field and calls return at once and only operation lines take effect; the
  // scratch component just gives the body something to refer to.
  Fields f(nullptr, &ops);
  type.describe(f, *scratch);
  // Map nodes do not move, so the returned reference outlives later insertions.
  return operations_.emplace(&type, std::move(ops)).first->second;
}

const Operation* Registry::findOperation(const ComponentType& type, std::string_view name) {
  // The first match wins if a body registers one name twice.
  for (const Operation& op : operations(type))
    if (op.name == name) return &op;
  return nullptr;
}

std::vector<std::string> Registry::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [name, t] : byName_) out.push_back(name);
  return out;
}

}  // namespace engine::scene
