/*
 * Keeps a component's enabled state in step with its enable and disable handlers, and passes its
 * timed actions to the world's scheduler under its life token. The destructor marks that token
 * dead, so whoever still holds it can tell that the component is gone.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/world.h"

namespace engine {

Component::~Component() { life_->alive = false; }

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !object_->live_ || !object_->activeInHierarchy() || removed_) return;
  if (on) world().mayStart(*this);
  if (on && awoken_ && !enabledCalled_) {
    // Set before the handler runs, so an onEnable that disables its own component still gets the
    // matching onDisable.
    enabledCalled_ = true;
    world().guard(*this, "OnEnable", [&] { onEnable(); });
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    world().guard(*this, "OnDisable", [&] { onDisable(); });
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  return world().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
  handle.stop();
  handle.reset();
}

void Component::stopAllRoutines() {
  world().scheduler().stopOwnedBy(life_.get());
}

RoutineHandle Component::invoke(double seconds, std::function<void()> action) {
  return world().scheduler().invoke(this, life_, seconds, std::move(action));
}

std::string Component::typeName() const { return shortTypeName(typeid(*this)); }

std::string shortTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The name is copied before the demangled buffer is freed; if demangling fails, the raw name is
  // used and freeing null does nothing.
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  auto colon = name.rfind("::");
  // Skips both colons: "engine::Camera" becomes "Camera".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
