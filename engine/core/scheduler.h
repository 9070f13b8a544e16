#pragma once
// Timed actions: routines and delayed calls waiting on scaled seconds, unscaled seconds,
// the next frame or the end of the frame. Due actions run in the order they were
// scheduled. Thousands may be pending: waits sit in a heap, so a frame only touches the
// ones falling due.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Component;
struct LifeToken;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(&time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts a routine owned by `owner` and runs it at once up to its first wait.
  RoutineHandle start(Component& owner, Routine routine);
  // Calls `action` after `seconds` of scaled time unless its owner is gone first.
  // `owner` may be null (the action belongs to the object behind `life`).
  RoutineHandle invoke(Component* owner, std::shared_ptr<LifeToken> life, double seconds,
                       std::function<void()> action);
  // Runs the actions whose wait has ended (step 5 of the frame).
  void runDue();
  // Resumes the routines waiting for the end of this frame (step 7).
  void runEndOfFrame();
  // Stops every pending action owned by the holder of this life token.
  void stopOwnedBy(const LifeToken* life);
  // Drops the actions whose owner is gone or which were stopped.
  void purgeDead();
  // Drops everything without running it.
  void clear();
  size_t pending() const;

  // Used by the awaiter of a routine that suspends.
  void suspend(std::coroutine_handle<Routine::promise_type> h, WaitFor w);

 private:
  struct Entry {
    uint64_t seq = 0;
    WaitKind kind = WaitKind::NextFrame;
    double due = 0;
    long long frame = 0;  // frame in which it was scheduled; never due in that frame
    std::coroutine_handle<Routine::promise_type> routine;
    std::function<void()> action;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    std::shared_ptr<RoutineState> state;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  void push(Entry e);
  void run(Entry& e);
  static void drop(Entry& e);
  bool dropped(const Entry& e) const;

  const Time* time_;
  uint64_t nextSeq_ = 0;
  std::vector<Entry> seconds_, realtime_;  // heaps by due time
  std::vector<Entry> nextFrame_, endOfFrame_;
  std::vector<Entry> due_;                  // scratch for runDue
};

}  // namespace engine
