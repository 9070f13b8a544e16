/*
 * Finds a component on an object by its registered type name and runs one of its operations with
 * text arguments. Each lookup in callOperation fails with its own message, and the operation is
 * invoked once type, component and operation are found.
 */
#include "engine/scene/operation_call.h"

#include <typeindex>

#include "engine/core/failure.h"
#include "engine/scene/fields.h"

namespace engine::scene {

Component* findComponentByName(const GameObject& object, std::string_view typeName) {
  const ComponentType* type = Registry::instance().find(typeName);
  if (!type) return nullptr;
  for (auto& c : object.components()) {
    const Component& component = *c;
    // Compares the exact dynamic type, so a component of a derived class is not found under its
    // base's name.
    if (std::type_index(typeid(component)) == type->type) return c.get();
  }
  return nullptr;
}

void callOperation(GameObject& object, std::string_view typeName, std::string_view operation,
                   const std::vector<std::string>& args) {
  Registry& registry = Registry::instance();
  const ComponentType* type = registry.find(typeName);
  if (!type) throw Failure("no component type \"" + std::string(typeName) + "\"");
  Component* c = findComponentByName(object, typeName);
  if (!c)
    throw Failure("no " + std::string(typeName) + " on \"" + object.path() + "\"");
  const Operation* op = registry.findOperation(*type, operation);
  if (!op)
    throw Failure(std::string(typeName) + " has no operation \"" + std::string(operation) + "\"");
  op->invoke(*c, args);
}

}  // namespace engine::scene
