#pragma once
// A number label that rolls to a new value: every change runs at a constant rate so that it
// takes `countDuration` seconds, and the label shows the whole-number part each frame.
#include "engine/core/component.h"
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

  // Finds the label.
  void awake() override;
  // Takes the label's number as the shown and target value.
  void start() override;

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

  float currentValue = 0;
  float targetValue = 0;
  engine::RoutineHandle _C2T;
};

}  // namespace game
