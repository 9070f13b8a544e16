/*
 * Holds suspended coroutines and delayed calls as entries in four queues, one for each kind of
 * wait, and runs them when the wait ends. A co_await reaches suspend through the awaiter and
 * becomes an entry, as does a call handed to invoke; runDue and runEndOfFrame take entries out and
 * pass them to run. A resumed routine that waits again comes back as a fresh entry. The entry
 * holding a coroutine handle owns its frame, so a frame is destroyed either on finishing or in
 * drop. Stopping only sets a flag in the shared state, which run and purgeDead act on later.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {
namespace {
// Frame times are sums of binary fractions; a wait of exactly one second must not miss by
// a rounding error.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  std::string who = owner ? owner->typeName() : std::string("routine");
  try {
    // Rethrows the exception in flight to sort it by type. Nothing leaves the coroutine, which
    // then counts as done, so its runner frees it.
    throw;
  } catch (const std::exception& e) {
    if (needsReport(e)) log::error(who + " routine: " + e.what());
  } catch (...) {
    log::error(who + " routine: unknown failure");
  }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<promise_type> h) {
  h.promise().scheduler->suspend(h, wait);
}

Scheduler::~Scheduler() { clear(); }

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
  // Takes the frame away from the Routine, whose destructor would otherwise destroy it on return.
  auto h = routine.release();
  if (!h) return {};
  auto& p = h.promise();
  p.scheduler = this;
  p.owner = &owner;
  // Copied out because the promise lives in the coroutine frame, which destroy() below may free.
  auto state = p.state;
  h.resume();
  // A routine that ends without waiting has no queue entry to free it.
  if (h.done()) {
    state->finished = true;
    h.destroy();
  }
  return RoutineHandle(state);
}

RoutineHandle Scheduler::invoke(Component* owner, std::shared_ptr<LifeToken> life,
                                double seconds, std::function<void()> action) {
  Entry e;
  e.kind = seconds <= 0 ? WaitKind::NextFrame : WaitKind::Seconds;
  e.due = time_->time + seconds;
  e.frame = time_->frameCount;
  e.action = std::move(action);
  e.owner = owner;
  e.life = std::move(life);
  e.state = std::make_shared<RoutineState>();
  RoutineHandle handle(e.state);
  push(std::move(e));
  return handle;
}

void Scheduler::suspend(std::coroutine_handle<Routine::promise_type> h, WaitFor w) {
  Entry e;
  e.kind = w.kind;
  e.frame = time_->frameCount;
  if (w.kind == WaitKind::Seconds) e.due = time_->time + w.seconds;
  if (w.kind == WaitKind::Realtime) e.due = time_->unscaledTime + w.seconds;
  e.routine = h;
  e.owner = h.promise().owner;
  // An entry without a life token counts as dropped and is not resumed.
  e.life = e.owner ? e.owner->lifeToken() : nullptr;
  e.state = h.promise().state;
  push(std::move(e));
}

void Scheduler::push(Entry e) {
  // One counter for all queues, so runDue can restore the scheduling order across them.
  e.seq = nextSeq_++;
  switch (e.kind) {
    case WaitKind::Seconds:
      seconds_.push_back(std::move(e));
      std::push_heap(seconds_.begin(), seconds_.end(), Later{});
      break;
    case WaitKind::Realtime:
      realtime_.push_back(std::move(e));
      std::push_heap(realtime_.begin(), realtime_.end(), Later{});
      break;
    case WaitKind::NextFrame: nextFrame_.push_back(std::move(e)); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(e)); break;
  }
}

bool Scheduler::dropped(const Entry& e) const {
  return (e.state && e.state->stopped) || !e.life || !e.life->alive;
}

void Scheduler::drop(Entry& e) {
  if (e.routine) {
    e.routine.destroy();
    e.routine = nullptr;
  }
  if (e.state) e.state->stopped = true;
}

void Scheduler::run(Entry& e) {
  if (dropped(e)) {
    drop(e);
    return;
  }
  if (e.routine) {
    auto h = e.routine;
    // Given up before resuming: a routine that waits again is owned by its new entry.
    e.routine = nullptr;
    h.resume();
    if (h.done()) {
      h.promise().state->finished = true;
      h.destroy();
    }
    return;
  }
  // Set before the call, so the handle reads as not running inside the action and after a throw.
  e.state->finished = true;
  try {
    e.action();
  } catch (const std::exception& ex) {
    if (needsReport(ex)) {
      // The action may have removed its own owner, so the token is checked before the owner is
      // read.
      std::string who = e.owner && e.life->alive ? e.owner->typeName() : std::string("timed action");
      log::error(who + " timed action: " + ex.what());
    }
  }
}

void Scheduler::runDue() {
  due_.clear();
  const long long frame = time_->frameCount;
  auto takeFromHeap = [&](std::vector<Entry>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now + kTimeSlack && heap.front().frame < frame) {
      std::pop_heap(heap.begin(), heap.end(), Later{});
      due_.push_back(std::move(heap.back()));
      heap.pop_back();
    }
  };
  takeFromHeap(seconds_, time_->time);
  takeFromHeap(realtime_, time_->unscaledTime);
  // Entries made in this frame stay in front and wait; older ones move behind the split.
  auto split = std::stable_partition(nextFrame_.begin(), nextFrame_.end(),
                                     [&](const Entry& e) { return e.frame >= frame; });
  std::move(split, nextFrame_.end(), std::back_inserter(due_));
  nextFrame_.erase(split, nextFrame_.end());

  std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  // Running an action may schedule more (into the queues, never into due_).
  std::vector<Entry> batch;
  // A local batch stays intact if an action calls clear(), which empties due_.
  batch.swap(due_);
  for (auto& e : batch) run(e);
  batch.clear();
  // Gives the storage back to due_ for the next frame.
  if (due_.capacity() < batch.capacity()) due_.swap(batch);
}

void Scheduler::runEndOfFrame() {
  std::vector<Entry> batch;
  // A routine that waits for the end of the frame again lands in the emptied queue, so it resumes
  // at the next call, not in this loop.
  batch.swap(endOfFrame_);
  for (auto& e : batch) run(e);
}

void Scheduler::clear() {
  for (auto* list : {&seconds_, &realtime_, &nextFrame_, &endOfFrame_, &due_}) {
    for (auto& e : *list) drop(e);
    list->clear();
  }
}

void Scheduler::stopOwnedBy(const LifeToken* life) {
  for (auto* list : {&seconds_, &realtime_, &nextFrame_, &endOfFrame_})
    for (auto& e : *list)
      if (e.life.get() == life && e.state) e.state->stopped = true;
}

void Scheduler::purgeDead() {
  for (auto* list : {&seconds_, &realtime_, &nextFrame_, &endOfFrame_}) {
    auto keep = std::stable_partition(list->begin(), list->end(), [&](const Entry& e) { return !dropped(e); });
    if (keep == list->end()) continue;
    for (auto it = keep; it != list->end(); ++it) drop(*it);
    list->erase(keep, list->end());
    // Erasing breaks the heap order, which push and runDue rely on.
    if (list == &seconds_ || list == &realtime_) std::make_heap(list->begin(), list->end(), Later{});
  }
}

size_t Scheduler::pending() const {
  return seconds_.size() + realtime_.size() + nextFrame_.size() + endOfFrame_.size();
}

}  // namespace engine
