#pragma once
// A list of callbacks that can be added and removed by id (a button's click listeners, a
// slider's on-change listeners). Listeners added or removed while the list runs take
// effect from the next run.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine::ui {

template <class... Args>
class Listeners {
 public:
  using Callback = std::function<void(Args...)>;

  // Adds a listener; the id removes it again. Ids start at 1 and are never reused.
  int add(Callback f) {
    entries_.push_back({++lastId_, std::move(f)});
    return lastId_;
  }
  // False when no listener has this id.
  bool remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Calls every listener in the order added; `each(call)` wraps each call (the widgets
  // guard every listener on its own so one failure does not silence the rest).
  template <class Wrap>
  void invoke(Wrap&& each, Args... args) const {
    auto copy = entries_;
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (auto& entry : copy) {
      auto& f = entry.second;
      each([&] { f(args...); });
    }
  }

 private:
  std::vector<std::pair<int, Callback>> entries_;
  int lastId_ = 0;
};

// Runs `owner`'s listeners, each guarded as `handler` (a failure is logged and the rest
// still run). A listener that loads another scene at once removes the owner: the rest are
// then skipped.
template <class... Args>
void invokeGuarded(Component& owner, const char* handler, const Listeners<Args...>& listeners,
                   Args... args) {
  World& world = owner.world();
  auto life = owner.lifeToken();
  listeners.invoke(
      [&](auto&& call) {
        if (life->alive) world.guard(owner, handler, call);
      },
      args...);
}

}  // namespace engine::ui
