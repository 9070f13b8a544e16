/*
 * Turns axes, keys and on-screen buttons into one motorbike's controls. ride() must have switched
 * the motorbike's control on before the values sent by update() can drive it, because the
 * motorbike clears its inputs while activeControl is false. Each frame update() merges the
 * steering sources, eases the result in steer_, sets brake and boost, and ends with GetInput().
 */
#include "game/racing/player_bike_input.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/fields.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/racing_math.h"
#include "game/racing/skid_marks.h"

namespace game {

namespace {
// A button that is not wired counts as not held, so every on-screen control is optional.
bool held(const engine::Ref<engine::ui::Button>& b) {
  const engine::ui::Button* button = b.get();
  return button && button->isHeld();
}

// Compares sizes but keeps the sign: an axis of 0.3 against a button's -1 gives -1. On a tie the
// first argument wins.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

// May be called again for the same motorbike: the flags are simply set anew, and a wheel that
// already has SkidMarks gets no second one.
void PlayerBikeInput::ride(AIBikeControl& motorbike) {
  bike = &motorbike;
  motorbike.activeControl = true;
  motorbike.controlMode = ControlModeAI::AIMode;
  motorbike.BotKebut = false;
  if (!skidMarks) return;
  for (WheelComponent& w : motorbike.wheels)
    if (engine::WheelCollider* wc = w.collider.get())
      if (!wc->gameObject().getComponent<SkidMarks>()) wc->gameObject().addComponent<SkidMarks>();
}

void PlayerBikeInput::start() {
  if (AIBikeControl* b = bike.get()) ride(*b);
}

void PlayerBikeInput::update() {
  AIBikeControl* b = bike.get();
  if (!b) return;
  engine::Input& in = world().input();
  const float dt = world().time().deltaTime;

  // Both steer buttons held cancel to 0, which leaves the axis in charge.
  float buttons = (held(tombolKanan) ? 1.0f : 0.0f) - (held(tombolKiri) ? 1.0f : 0.0f);
  float axis = in.axis(horizontalAxis);
  float wanted = stronger(axis, buttons);
  // Keys and buttons are all-or-nothing: ease the handlebar toward them. A stick already
  // moves smoothly and is followed as it is.
  bool analog = buttons == 0 && axis != 0 && std::fabs(axis) < 1;
  // With steerSpeed 4 and a frame of 0.02 s the handlebar moves at most 0.08, so going from
  // straight to full lock takes about a quarter of a second.
  steer_ = analog ? axis : racing::stepToward(steer_, wanted, steerSpeed * dt);

  float throttle = in.axis(verticalAxis);
  // The held button replaces the axis, so it also overrides a reversing (negative) one.
  if (held(tombolGasPlayer)) throttle = 1;
  b->brake = held(tombolRem) || in.key(brakeKey);
  b->shift = held(tombolNitro) || in.key(boostKey);
  b->GetInput(steer_, throttle);
}

}  // namespace game

RODADUA_COMPONENT(game::PlayerBikeInput, "PlayerBikeInput") {
  f.field("bike", c.bike);
  f.field("horizontalAxis", c.horizontalAxis);
  f.field("verticalAxis", c.verticalAxis);
  f.field("tombolGasPlayer", c.tombolGasPlayer);
  f.field("tombolRem", c.tombolRem);
  f.field("tombolKiri", c.tombolKiri);
  f.field("tombolKanan", c.tombolKanan);
  f.field("tombolNitro", c.tombolNitro);
  f.field("brakeKey", c.brakeKey);
  f.field("boostKey", c.boostKey);
  f.field("steerSpeed", c.steerSpeed);
  f.field("skidMarks", c.skidMarks);
}
