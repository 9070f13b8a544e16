#pragma once
// Calling a component's registered operations by name: button listeners written in scene
// files and the scenario script's `call` command.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine::scene {

// The first live component on `object` whose registered type name is `typeName`, or nullptr.
Component* findComponentByName(const GameObject& object, std::string_view typeName);

// Calls `operation` of the `typeName` component on `object` with text arguments. Fails
// (engine::Failure) when the type, the component, the operation or an argument does not fit;
// the message says which.
void callOperation(GameObject& object, std::string_view typeName, std::string_view operation,
                   const std::vector<std::string>& args);

}  // namespace engine::scene
