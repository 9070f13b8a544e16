#pragma once
// The on-screen stick: a round widget (its rect is the stick's area) whose drag yields
// horizontal() and vertical() in -1..1; released, both return to 0. A child widget named
// by `handle` (the first child when unset) follows the finger within handleRange of the
// radius. It does not write the input axes: the walkers add it to the keyboard axes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

// Which axes a stick reports.
enum class JoystickAxes { Both, Horizontal, Vertical };

class Joystick : public Behaviour<Joystick>, public PressHandler, public DragHandler {
 public:
  // How far the handle travels, as a fraction of the stick's radius.
  float handleRange = 1;
  // Input below this length (of the -1..1 vector) reads as 0.
  float deadZone = 0;
  // The axes it reports; the other reads 0.
  JoystickAxes axes = JoystickAxes::Both;
  // The knob that follows the finger; the first child when not set.
  ObjectRef handle;

  float horizontal() const { return input_.x; }
  float vertical() const { return input_.y; }
  Vec2 direction() const { return input_; }
  // True while a pointer holds the stick.
  bool held() const { return pointer_ >= 0; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override { (void)e; }
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onDisable() override { release(); }

 private:
  void follow(Vec2 canvasPoint);
  void release();
  void placeHandle();
  Vec2 input_;
  int pointer_ = -1;
};

// A touch area that turns a horizontal drag into an input axis (the look input): a drag of
// fullSpeed reference pixels per second reads 1 (faster drags stay at 1), a finger held
// still reads 0. The value is written at each drag move and read by the next frame's
// per-frame handlers; after them it falls back to 0 unless the finger moved again.
class TouchLookArea : public Behaviour<TouchLookArea>, public DragHandler {
 public:
  // The input axis it writes.
  std::string axisName = "Look X";
  // Reference pixels per second of drag that give a full axis value.
  float fullSpeed = 900;

  // The axis value written by the last drag move (0 when idle).
  float value() const { return value_; }

  void onBeginDrag(const PointerEvent& e) override { (void)e; }
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onDisable() override;
  // Called by PointerInput after the per-frame handlers: this frame's movement is used up.
  void frameRead();

 private:
  float gathered_ = 0;
  float value_ = 0;
  bool wrote_ = false;
};

}  // namespace engine::ui
