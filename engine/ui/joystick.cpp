/*
 * Turns drags into input values in two ways. The stick maps the finger's place in its rect to a
 * vector that it keeps until release, and moves its handle to match. The look area turns movement
 * into a speed, writes it to an input axis and registers with PointerInput, which calls frameRead
 * to reset the axis.
 */
#include "engine/ui/joystick.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/widget.h"

namespace engine::ui {

void Joystick::follow(Vec2 canvasPoint) {
  CanvasFrame f = canvasFrame(gameObject());
  // Half the rect in canvas units, the space the pointer is given in; a zero here would divide by
  // zero below.
  Vec2 radius{f.scale.x * f.rectSize.x * 0.5f, f.scale.y * f.rectSize.y * 0.5f};
  if (radius.x == 0 || radius.y == 0) return;
  Vec2 centre = f.origin + Vec2{f.scale.x * (f.rectMin.x + f.rectSize.x * 0.5f),
                                f.scale.y * (f.rectMin.y + f.rectSize.y * 0.5f)};
  Vec2 d = canvasPoint - centre;
  Vec2 v{d.x / radius.x, d.y / radius.y};
  if (axes == JoystickAxes::Horizontal) v.y = 0;
  if (axes == JoystickAxes::Vertical) v.x = 0;
  float len = v.length();
  // Shortens the vector to length 1 but keeps its direction: with radius 50, an offset of (60, 80)
  // gives (1.2, 1.6), length 2, and ends as (0.6, 0.8).
  if (len > 1) v = v * (1.0f / len);
  if (len < deadZone) v = {};
  input_ = v;
  placeHandle();
}

void Joystick::placeHandle() {
  GameObject* h = handle.get();
  if (!h) h = gameObject().child(0);
  if (!h) return;
  const Widget* w = gameObject().getComponent<Widget>();
  // The handle's position is local, so the unscaled widget size is used here, not the canvas
  // radius.
  Vec2 half = w ? w->size * 0.5f : Vec2{50, 50};
  Vec3 lp = h->transform().localPosition();
  h->transform().setLocalPosition({input_.x * half.x * handleRange, input_.y * half.y * handleRange, lp.z});
}

void Joystick::release() {
  pointer_ = -1;
  input_ = {};
  placeHandle();
}

void Joystick::onPointerDown(const PointerEvent& e) {
  pointer_ = e.pointerId;
  follow(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
  // Other fingers are ignored, so a second one lifting does not let go of the stick.
  if (e.pointerId == pointer_) release();
}

void Joystick::onDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) follow(e.position);
}

void Joystick::onEndDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) release();
}

void TouchLookArea::onDrag(const PointerEvent& e) {
  gathered_ += e.delta.x;
  // The movement gathered since the last frame, over that frame's length, is the speed the
  // next frame's handlers read.
  float dt = world().time().unscaledDeltaTime;
  if (dt <= 0) dt = 1.0f / 60.0f;
  float full = fullSpeed > 0 ? fullSpeed * dt : 1e-6f;
  // At 900 per second and a frame of 1/60 s, full is 15, so 6 units gathered read as 0.4.
  value_ = clamp(gathered_ / full, -1.0f, 1.0f);
  world().input().setAxis(axisName, value_);
  wrote_ = true;
  world().system<PointerInput>().trackLookArea(*this);
}

void TouchLookArea::onEndDrag(const PointerEvent&) {}

void TouchLookArea::frameRead() {
  gathered_ = 0;
  // Without this check an idle area would keep writing 0 over values that others put on the same
  // axis.
  if (!wrote_) return;
  wrote_ = false;
  value_ = 0;
  world().input().setAxis(axisName, 0);
}

void TouchLookArea::onDisable() { frameRead(); }

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Joystick, "Joystick") {
  f.field("handleRange", c.handleRange);
  f.field("deadZone", c.deadZone);
  f.field("axes", c.axes, {"Both", "Horizontal", "Vertical"});
  f.field("handle", c.handle);
}

RODADUA_COMPONENT(engine::ui::TouchLookArea, "TouchLookArea") {
  f.field("axisName", c.axisName);
  f.field("fullSpeed", c.fullSpeed);
}
