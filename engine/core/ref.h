#pragma once
// References to objects and components that can tell whether their target still exists.
// A Ref holds the target's life token: once the target is removed the token reads dead and
// the Ref reads as absent. Using an absent Ref through -> or * is a Failure (the handler
// stops and the failure is logged), never a crash.
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/failure.h"

namespace engine {

class GameObject;
class Component;

// Shared by a target and every Ref to it; `alive` turns false when the target is removed.
struct LifeToken {
  bool alive = true;
};

namespace detail {
// While a template is being copied, Refs copied into the new components that point inside
// the template are redirected to the matching parts of the copy.
struct CloneMap {
  struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::shared_ptr<LifeToken> life;
  };
  std::unordered_map<const LifeToken*, Target> targets;
  std::vector<std::function<void()>> fixups;
};
CloneMap*& activeCloneMap();
[[noreturn]] void failMissingReference();
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { remapIfCloning(); }
  Ref(Ref&& o) noexcept = default;
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.rawPointer()), life_(o.lifeToken()) {}
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(Ref&& o) noexcept = default;

  bool alive() const { return life_ && life_->alive; }
  explicit operator bool() const { return alive(); }
  // The target, or nullptr when it is absent.
  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!alive()) detail::failMissingReference();
    return *ptr_;
  }
  void reset() { ptr_ = nullptr; life_.reset(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // For conversions and the copy machinery only.
  T* rawPointer() const { return ptr_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  void remapIfCloning() {
    detail::CloneMap* map = detail::activeCloneMap();
    if (!map || !life_) return;
    auto it = map->targets.find(life_.get());
    if (it == map->targets.end()) return;
    const LifeToken* key = life_.get();
    map->fixups.push_back([this, map, key] {
      auto& t = map->targets.at(key);
      if constexpr (std::is_base_of_v<Component, T>) {
        ptr_ = t.component ? dynamic_cast<T*>(t.component) : nullptr;
      } else {
        ptr_ = t.object;
      }
      life_ = ptr_ ? t.life : nullptr;
    });
  }

  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
