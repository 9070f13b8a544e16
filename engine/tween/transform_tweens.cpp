// The tweens that write an object's transform, and the plain float tween.
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {
namespace {

using detail::TweenCore;

// Blends position in world or local space, fixed by local_. read() and apply use the same space,
// and each step is worked out from the captured from_ rather than added to the last position.
class MoveCore : public TweenCore {
 public:
  MoveCore(GameObject& o, Vec3 to, bool local, unsigned axes)
      : TweenCore(o.world()), to_(to), local_(local), axes_(axes) {
    setTarget(o);
  }
  void capture() override { from_ = read(); }
  void apply(float t) override {
    Vec3 v = lerp(from_, to_, progress(t));
    if ((axes_ & Axes::All) != Axes::All) {
      // Axes left out follow whatever else moves the object.
      Vec3 now = read();
      // With axes = X | Z (5) the Y bit is clear, so v.y takes the object's current y and the
      // write leaves that axis alone. Moves on different axes can therefore share one object.
      if (!(axes_ & Axes::X)) v.x = now.x;
      if (!(axes_ & Axes::Y)) v.y = now.y;
      if (!(axes_ & Axes::Z)) v.z = now.z;
    }
    if (local_)
      target->transform().setLocalPosition(v);
    else
      target->transform().setPosition(v);
  }

 private:
  Vec3 read() const { return local_ ? target->transform().localPosition() : target->transform().position(); }
  Vec3 from_, to_;
  bool local_;
  unsigned axes_;
};

// Slerp without clamping, so overshooting curves (out-back) overshoot the turn as well.
Quat slerpUnclamped(Quat a, Quat b, float t) {
  float d = dot(a, b);
  // q and -q are the same rotation; negating b when the dot product is negative makes the blend
  // take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations (th under about 0.032 rad) would divide by a sine close to 0 below, so
  // they are blended linearly and normalized.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d > 1 ? 1 : d);
  float s = std::sin(th);
  // For rotations 90 degrees apart, th is 45 degrees. At t = 0.5 both weights are 0.383 / 0.707 =
  // 0.54; at t = 1.1 wa is about -0.11 and wb about 1.08, which carries the turn on to 99 degrees.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

class RotateCore : public TweenCore {
 public:
  // The angles become a quaternion here, so whole turns are lost: from no rotation, 360 degrees
  // about one axis gives no movement, and 350 turns 10 degrees the other way.
  RotateCore(GameObject& o, Vec3 euler, bool local)
      : TweenCore(o.world()), to_(Quat::euler(euler)), local_(local) {
    setTarget(o);
  }
  void capture() override {
    from_ = local_ ? target->transform().localRotation() : target->transform().rotation();
  }
  void apply(float t) override {
    Quat q = slerpUnclamped(from_, to_, progress(t));
    if (local_)
      target->transform().setLocalRotation(q);
    else
      target->transform().setRotation(q);
  }

 private:
  Quat from_, to_;
  bool local_;
};

class ScaleCore : public TweenCore {
 public:
  ScaleCore(GameObject& o, Vec3 to) : TweenCore(o.world()), to_(to) { setTarget(o); }
  void capture() override { from_ = target->transform().localScale(); }
  void apply(float t) override { target->transform().setLocalScale(lerp(from_, to_, progress(t))); }

 private:
  Vec3 from_, to_;
};

class PunchScaleCore : public TweenCore {
 public:
  PunchScaleCore(GameObject& o, Vec3 punch, int vibrato, float elasticity)
      : TweenCore(o.world()), punch_(punch), vibrato_(vibrato), elasticity_(clamp01(elasticity)) {
    setTarget(o);
    ease = Ease::Linear;
  }
  void capture() override { from_ = target->transform().localScale(); }
  void apply(float t) override {
    float p = progress(t);
    // Vibrato 10 over 0.5 s gives 5 half-swings. Vibrato 1 over 0.2 s would give 0.2, so the floor
    // of 1 keeps one whole swing out and back.
    float halfSwings = std::fmax(1.0f, static_cast<float>(vibrato_) * duration);
    float swing = std::sin(kPi * halfSwings * p);
    // With 5 half-swings, p = 0.3 gives sin(1.5 pi) = -1; elasticity 0.5 halves that, and the
    // envelope of 0.7 makes the offset -0.35 of the punch.
    if (swing < 0) swing *= elasticity_;
    // The envelope falls to exactly 0 at the end, so the scale lands on its start.
    float envelope = 1 - p;
    target->transform().setLocalScale(from_ + punch_ * (swing * envelope));
  }

 private:
  Vec3 from_, punch_;
  int vibrato_;
  float elasticity_;
};

// Either function may be empty: without a getter the start is 0, and without a setter nothing is
// written but the tween still runs its time and completes.
class FloatCore : public TweenCore {
 public:
  FloatCore(World& w, std::function<float()> get, std::function<void(float)> set, float to)
      : TweenCore(w), get_(std::move(get)), set_(std::move(set)), to_(to) {}
  void capture() override { from_ = get_ ? get_() : 0.0f; }
  void apply(float t) override {
    if (set_) set_(lerp(from_, to_, progress(t)));
  }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0, to_;
};

Tween start(std::shared_ptr<TweenCore> core, float duration) {
  // Negative, NaN and infinite durations become 0, which progress treats as already at the end.
  core->duration = duration > 0 && std::isfinite(duration) ? duration : 0;
  // Start values are those of the moment the tween is made (see tween.h).
  core->started = true;
  core->capture();
  // The system gets its own shared reference, so the tween runs on even if the caller drops the
  // returned handle. core may be moved from only after this.
  core->world->system<TweenSystem>().add(core);
  return Tween(std::move(core));
}

}  // namespace

Tween moveTo(GameObject& target, Vec3 to, float duration, unsigned axes) {
  return start(std::make_shared<MoveCore>(target, to, false, axes), duration);
}

Tween moveLocalTo(GameObject& target, Vec3 to, float duration, unsigned axes) {
  return start(std::make_shared<MoveCore>(target, to, true, axes), duration);
}

Tween rotateTo(GameObject& target, Vec3 eulerDegrees, float duration) {
  return start(std::make_shared<RotateCore>(target, eulerDegrees, false), duration);
}

Tween rotateLocalTo(GameObject& target, Vec3 eulerDegrees, float duration) {
  return start(std::make_shared<RotateCore>(target, eulerDegrees, true), duration);
}

Tween scaleTo(GameObject& target, Vec3 to, float duration) {
  return start(std::make_shared<ScaleCore>(target, to), duration);
}

Tween scaleTo(GameObject& target, float uniform, float duration) {
  return scaleTo(target, Vec3{uniform, uniform, uniform}, duration);
}

Tween punchScale(GameObject& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return start(std::make_shared<PunchScaleCore>(target, punch, vibrato, elasticity), duration);
}

Tween floatTo(GameObject& target, std::function<float()> get, std::function<void(float)> set,
              float to, float duration) {
  auto core = std::make_shared<FloatCore>(target.world(), std::move(get), std::move(set), to);
  // The object is not written here; it drops the tween when removed, and lets kill(target) and
  // isTweening(target) find it.
  core->setTarget(target);
  return start(std::move(core), duration);
}

Tween floatTo(World& world, std::function<float()> get, std::function<void(float)> set, float to,
              float duration) {
  // No target is set, so the core has no life token and counts as alive throughout; whatever the
  // two functions refer to must last until it ends or is killed.
  return start(std::make_shared<FloatCore>(world, std::move(get), std::move(set), to), duration);
}

}  // namespace engine::tween
