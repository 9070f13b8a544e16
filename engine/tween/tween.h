#pragma once
// Value tweens: move, rotate, scale and punch-scale an object (or a widget: its transform
// is its rect position and visible size), tween any float, and chain them in sequences.
//
//   using namespace engine::tween;
//   scaleTo(panel, {5, 5, 5}, 0.5f).setEase(Ease::OutBack);
//   moveTo(item, target, 1.0f).onComplete([&] { stored.push_back(&item); });
//   Sequence s = sequence(world);
//   s.append(rotateTo(item, {80, 80, 0}, 0.5f)).append(rotateTo(item, {0, 0, 90}, 0.5f));
//
// Tweens advance once per frame in step 6 on scaled time (setUnscaled for the interface
// while the game is paused). A tween created during a frame gets its first step in that
// frame's step 6 (one created by a completion in step 6 starts next frame). Several tweens
// may run on one target: they step in creation order, so the newest writes last.
//
// Start values: a tween starts from the value its target has when the tween is created
// (or, with a delay or inside a sequence, when its turn comes). So a flight restarted
// every frame toward a moving point always starts from where the object is now, and the
// newest flight decides where the object goes; the older flights still end and run their
// completions at their own end times.
//
// A tween whose target object is removed is dropped without running its completion; so is
// a sequence with a part whose target is removed. A tween of duration 0 reaches its end
// value and completes on its first step. The default easing is out-quad.
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::tween {

namespace detail {
class TweenCore;
}

// A handle to a tween; copies refer to the same tween. An empty handle ignores every call.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& setEase(Ease ease);
  // Runs when the tween reaches its end (also when killed with complete).
  Tween& onComplete(std::function<void()> callback);
  // Waits this many seconds before starting (the start value is read then).
  Tween& setDelay(float seconds);
  // Runs on unscaled time (on through a time scale of 0).
  Tween& setUnscaled(bool unscaled = true);

  // Stops the tween where it is; with `complete` it first jumps to its end value and runs
  // its completion (a sequence runs every remaining part and callback).
  void kill(bool complete = false);
  void complete() { kill(true); }
  // True while it waits or runs.
  bool isActive() const;
  // True once it reached its end (not when killed without completing).
  bool isComplete() const;
  float duration() const;
  // Seconds of its own time that have run (the delay not counted).
  float elapsed() const;
  explicit operator bool() const { return static_cast<bool>(core_); }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// Tweens laid out on one timeline. Parts added to a sequence stop running on their own.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // Adds a part that starts when everything added so far has ended.
  Sequence& append(const Tween& part);
  // Adds a part that starts with the part added last.
  Sequence& join(const Tween& part);
  // Adds a pause at the end.
  Sequence& appendInterval(float seconds);
  // Adds a call at the end.
  Sequence& appendCallback(std::function<void()> callback);
  // Adds a part starting `at` seconds into the sequence.
  Sequence& insert(float at, const Tween& part);
};

// Which components a move changes (the others follow the object's current position).
enum Axes : unsigned { X = 1, Y = 2, Z = 4, All = 7 };

// Moves the object's world position to `to`.
Tween moveTo(GameObject& target, Vec3 to, float duration, unsigned axes = Axes::All);
// Moves the object's local position (a widget's anchored position) to `to`.
Tween moveLocalTo(GameObject& target, Vec3 to, float duration, unsigned axes = Axes::All);
// Turns the object's world rotation to these Euler angles along the shortest path.
Tween rotateTo(GameObject& target, Vec3 eulerDegrees, float duration);
// Turns the object's local rotation to these Euler angles along the shortest path.
Tween rotateLocalTo(GameObject& target, Vec3 eulerDegrees, float duration);
// Tweens the object's local scale.
Tween scaleTo(GameObject& target, Vec3 to, float duration);
Tween scaleTo(GameObject& target, float uniform, float duration);
// Shakes the local scale out by `punch` and back in a damped oscillation of `vibrato`
// half-swings per second (at least one), swinging back past the start by `elasticity`
// (0..1) of each swing; ends exactly at the start scale. Linear time unless eased.
Tween punchScale(GameObject& target, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
// Tweens any float from its value (read by `get`) to `to`, tied to `target`'s lifetime.
Tween floatTo(GameObject& target, std::function<float()> get, std::function<void(float)> set,
              float to, float duration);
// As above, tied to nothing (it runs until done or killed).
Tween floatTo(World& world, std::function<float()> get, std::function<void(float)> set, float to,
              float duration);
// A new empty sequence; it starts running in the next step 6.
Sequence sequence(World& world);

// Kills every tween (not parts of sequences) on `target`; returns how many.
int kill(GameObject& target, bool complete = false);
// True when a tween on `target` (not inside a sequence) waits or runs.
bool isTweening(const GameObject& target);

}  // namespace engine::tween
