// Sequences: tweens, pauses and calls on one timeline.
#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {
namespace detail {

// A function call dressed as a tween, so that a sequence can place it on its timeline like any
// other part. The progress passed to apply is ignored.
class CallbackCore : public TweenCore {
 public:
  CallbackCore(World& w, std::function<void()> f) : TweenCore(w), f_(std::move(f)) {}
  void apply(float) override {
    // A failing call is logged; the sequence goes on.
    try {
      if (f_) f_();
    } catch (const std::exception& e) {
      if (needsReport(e)) logFailure("Callback", e.what());
    }
  }

 private:
  std::function<void()> f_;
};

// Keeps parts with their start times and drives them from its own position. end_ is where append
// places the next part, lastStart_ where join does; both are kept up to date by add.
class SequenceCore : public TweenCore {
 public:
  explicit SequenceCore(World& w) : TweenCore(w) { ease = Ease::Linear; }

  struct Entry {
    std::shared_ptr<TweenCore> part;
    float start = 0;
  };

  void add(std::shared_ptr<TweenCore> part, float at) {
    // From here on canTake refuses the part for any other sequence.
    part->owned = true;
    part->started = false;  // its start values are read when its turn comes
    part->state = State::Waiting;
    part->clock = part->reached = 0;
    // The part's own delay moves its start: placed at 2 with a delay of 0.5 and a length of 1, it
    // begins at 2.5 and ends at 3.5. A following join then counts from 2.5.
    float begin = at + part->delay;
    lastStart_ = begin;
    // The maximum keeps a short part inserted early from shortening the sequence.
    end_ = std::max(end_, begin + part->length());
    entries_.push_back({std::move(part), begin});
  }
  // A negative pause counts as 0. lastStart_ stays, so a join after a pause still lines up with
  // the part before it.
  void extend(float seconds) { end_ += std::max(0.0f, seconds); }
  float end() const { return end_; }
  float lastStart() const { return lastStart_; }

  float length() const override { return end_; }
  bool targetsAlive() const override {
    for (auto& e : entries_)
      if (!e.part->done() && !e.part->targetsAlive()) return false;
    return true;
  }
  void apply(float t) override {
    for (auto& e : entries_) {
      // Parts are visited in the order they were added, not by start time. A large step can reach
      // several of them in one call.
      if (e.part->done() || t < e.start) continue;
      if (!e.part->goTo(t - e.start) && e.part->state == State::Killed) {
        // A part whose target went (or whose write failed) takes the whole sequence along.
        state = State::Killed;
        return;
      }
    }
  }

 private:
  std::vector<Entry> entries_;
  float end_ = 0;
  float lastStart_ = 0;
};

}  // namespace detail

namespace {
// Unchecked cast: it relies on the core being a SequenceCore, as sequence() makes it.
detail::SequenceCore* seq(const std::shared_ptr<detail::TweenCore>& core) {
  return static_cast<detail::SequenceCore*>(core.get());
}

bool canTake(const std::shared_ptr<detail::TweenCore>& self, const Tween& part) {
  // A missing core on either side is ignored without a warning.
  if (!self || !part.core()) return false;
  if (part.core() == self || part.core()->owned) {
    log::warning("Tween.Sequence: a tween can be part of only one sequence.");
    return false;
  }
  return true;
}
}  // namespace

Sequence& Sequence::append(const Tween& part) {
  if (canTake(core_, part)) seq(core_)->add(part.core(), seq(core_)->end());
  return *this;
}

Sequence& Sequence::join(const Tween& part) {
  if (canTake(core_, part)) seq(core_)->add(part.core(), seq(core_)->lastStart());
  return *this;
}

Sequence& Sequence::insert(float at, const Tween& part) {
  // A negative position becomes 0. The inserted part also becomes the one a later join lines up
  // with.
  if (canTake(core_, part)) seq(core_)->add(part.core(), std::max(0.0f, at));
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (core_) seq(core_)->extend(seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  if (core_)
    seq(core_)->add(std::make_shared<detail::CallbackCore>(*core_->world, std::move(callback)),
                    seq(core_)->end());
  return *this;
}

Sequence sequence(World& world) {
  auto core = std::make_shared<detail::SequenceCore>(world);
  // The tween system and the returned Sequence share the core, so parts can still be added after
  // registration.
  world.system<TweenSystem>().add(core);
  return Sequence(std::move(core));
}

}  // namespace engine::tween
