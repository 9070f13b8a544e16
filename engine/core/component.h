#pragma once
// Components: behaviour attached to an object. The frame loop calls their handlers in
// creation order; a handler that fails is stopped and logged, and the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class World;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the scene, and not removed.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // True once the component or its object has been removed.
  bool removed() const { return removed_; }

  // --- handlers, called by the frame loop ---
  // Creation: once, when the object first becomes active in the scene.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Once, before the first per-frame handler.
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onApplicationPause(bool paused) { (void)paused; }
  virtual void onApplicationQuit() {}
  virtual void onAnimatorIK(int layer) { (void)layer; }
  // When the object or component is removed (engine components release their resources).
  virtual void onDestroy() {}

  // --- timed actions owned by this component ---
  // Runs the routine at once up to its first wait; it is dropped when this component's
  // object is removed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle& handle);
  void stopAllRoutines();
  // Calls `action` once after `seconds` of scaled time.
  RoutineHandle invoke(double seconds, std::function<void()> action);

  // The class name without namespace ("Magnet").
  std::string typeName() const;
  virtual std::unique_ptr<Component> clone() const = 0;

  // Which per-step handlers the class overrides. Most components only answer events, and a
  // frame loop over hundreds of them that calls empty handlers costs more than the rest of
  // a quiet frame; the world skips those that have none.
  enum Handler : uint8_t { kUpdate = 1, kFixedUpdate = 2 };
  virtual uint8_t stepHandlers() const { return kUpdate | kFixedUpdate; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  uint64_t creationOrder() const { return order_; }

 protected:
  // Copies carry the designer fields and flags, never the owner or the life token.
  Component(const Component& o) : enabled_(o.enabled_) {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool removed_ = false;
  // Not started, and out of the world's list of components to start until it is awake,
  // enabled and on an active object (World::mayStart).
  bool waitingToStart_ = false;
  uint8_t stepHandlers_ = kUpdate | kFixedUpdate;  // stepHandlers(), read once when added
  uint64_t order_ = 0;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A class name without its namespace ("Magnet"), for log lines.
std::string shortTypeName(const std::type_info& type);

// The component as a T, or nullptr. Most lookups ask for the exact class, which one type
// comparison answers; only a question about a base class needs the full cast, and a final
// class has nothing below it to look for.
template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
    if constexpr (std::is_final_v<T>) return nullptr;
  }
  return dynamic_cast<T*>(c);
}

// Base for concrete components: supplies the copy used when a template is spawned, and
// which per-step handlers the class really has (a handler no class below Component declares
// is still Component's own empty one).
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  uint8_t stepHandlers() const override {
    constexpr bool update = !std::is_same_v<decltype(&Derived::update), void (Component::*)()>;
    constexpr bool fixedUpdate = !std::is_same_v<decltype(&Derived::fixedUpdate), void (Component::*)()>;
    return (update ? Component::kUpdate : 0) | (fixedUpdate ? Component::kFixedUpdate : 0);
  }
};

}  // namespace engine
