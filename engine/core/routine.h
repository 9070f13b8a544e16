#pragma once
// Timed routines written top to bottom as C++20 coroutines:
//
//   Routine Panel::popIn(int id) {
//     hide(id);
//     co_await nextFrame();
//     grow(id);
//   }
//   startRoutine(popIn(2));
//
// A routine waits seconds of scaled time (wait), unscaled time (waitRealtime), one frame
// (nextFrame, or wait(0)) or the end of the frame (endOfFrame). It belongs to the component
// that started it and is dropped, without running further, when that component's object
// is removed or when it is stopped.
#include <coroutine>
#include <memory>

namespace engine {

class Scheduler;
class Component;
struct LifeToken;

struct RoutineState {
  bool stopped = false;
  bool finished = false;
};

// A handle to a started routine, to ask whether it runs and to stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const { return state_ && !state_->stopped && !state_->finished; }
  explicit operator bool() const { return static_cast<bool>(state_); }
  void stop() {
    if (state_) state_->stopped = true;
  }
  void reset() { state_.reset(); }

 private:
  std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { Seconds, Realtime, NextFrame, EndOfFrame };

struct WaitFor {
  WaitKind kind;
  double seconds = 0;
};

inline WaitFor wait(double seconds) {
  return seconds <= 0 ? WaitFor{WaitKind::NextFrame, 0} : WaitFor{WaitKind::Seconds, seconds};
}
inline WaitFor waitRealtime(double seconds) { return {WaitKind::Realtime, seconds}; }
inline WaitFor nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitFor endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      WaitFor wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h);
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitFor w) { return Awaiter{w}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to whoever runs it.
  std::coroutine_handle<promise_type> release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
