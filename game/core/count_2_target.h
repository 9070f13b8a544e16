#pragma once
// A number label that rolls to a new value: every change runs at a constant rate so that it
// takes `countDuration` seconds, and the label shows the whole-number part each frame.
// Optionally it follows another label (the exact balance the game manager writes every
// frame): each change of that number starts a count there, with a punch of the label and,
// when the number falls (a purchase), a small burst at a point in the world.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace game {

class Count2Target : public engine::Behaviour<Count2Target> {
 public:
  // Seconds one count takes, whatever the distance.
  float countDuration = 1;
  // The label on the same object, found at creation.
  engine::Ref<engine::ui::Text> numberText;
  // A label whose number this one counts to whenever it changes; none to be driven only
  // by SetTarget and AddValue. The first number read is shown at once, without a count.
  engine::Ref<engine::ui::Text> follow;
  // How far the label's scale punches out when a followed change starts a count (0: not).
  float punch = 0;
  // Effect spawned at `burstPoint` when the followed number falls; removed after 5 s.
  engine::ObjectRef spendBurst;
  // Where that effect appears (the player's carry point, say).
  engine::ObjectRef burstPoint;

  // Finds the label.
  void awake() override;
  // Takes the label's number as the shown and target value.
  void start() override;
  // Follows `follow` when it is set.
  void update() override;

  // Counts to `target`.
  void SetTarget(float target);
  // Counts to the current target plus `value` (additions during a count accumulate).
  void AddValue(float value);
  // The counting routine: one step a frame until `target` is shown.
  engine::Routine CountTo(float target);

  // The value now shown, before truncation.
  float shownValue() const { return currentValue; }
  // The value being counted to.
  float target() const { return targetValue; }

 private:
  void restart();
  void show();
  void answerChange(int from, int to);

  float currentValue = 0;
  float targetValue = 0;
  engine::RoutineHandle _C2T;
  // The followed number last seen, once one was read.
  std::optional<int> followed_;
};

}  // namespace game
