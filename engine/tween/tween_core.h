#pragma once
// Inside the tween room: what a tween is. Handles (tween.h) and the runner
// (tween_system.h) share these; game code never includes this header.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::tween::detail {

enum class State { Waiting, Running, Completed, Killed };

// One tween: a timeline of `duration` seconds that writes values for a time within it.
class TweenCore {
 public:
  explicit TweenCore(World& world) : world(&world) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  World* world;
  // The object the tween writes (nullptr for none) and its life token.
  GameObject* target = nullptr;
  std::shared_ptr<LifeToken> life;
  Ease ease = Ease::OutQuad;
  float duration = 0;
  float delay = 0;
  // Seconds of standalone running, the delay included.
  float clock = 0;
  // Seconds of its own timeline reached.
  float reached = 0;
  bool unscaled = false;
  // Its start values have been read.
  bool started = false;
  // Part of a sequence: it no longer runs on its own.
  bool owned = false;
  State state = State::Waiting;
  std::function<void()> onComplete;

  void setTarget(GameObject& object);
  bool done() const { return state == State::Completed || state == State::Killed; }
  // False once any object the tween writes has been removed.
  virtual bool targetsAlive() const { return !life || life->alive; }
  // Reads the start values.
  virtual void capture() {}
  // Writes the values for time `t` (0..duration) of its own timeline.
  virtual void apply(float t) = 0;
  // Total length (a sequence's grows as parts are added).
  virtual float length() const { return duration; }
  // The eased progress for time `t`.
  float progress(float t) const;

  // Moves the timeline to `t` (capturing first), then completes it when `t` reached the end.
  // Returns false when the tween was dropped (a target gone or a write failed).
  bool goTo(float t);
  // Marks it completed and runs its completion (guarded).
  void finish();
  // Jumps to the end and finishes; a tween whose target is gone is only dropped.
  void completeNow();
};

// Logs a failure inside a tween's write or completion.
void logFailure(const char* where, const char* what);

}  // namespace engine::tween::detail
