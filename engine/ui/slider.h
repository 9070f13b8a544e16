#pragma once
// A horizontal slider from minValue (left) to maxValue (right) with on-change listeners.
// Pressing or dragging on it sets the value from the pointer's x within its rect.
#include <functional>

#include "engine/ui/listeners.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Slider : public Behaviour<Slider, Selectable>, public PressHandler, public DragHandler {
 public:
  // The value at the left end and at the right end.
  float minValue = 0;
  float maxValue = 1;
  // Rounds the value to whole numbers.
  bool wholeNumbers = false;
  // The current value; read it freely, change it with setValue so listeners hear of it.
  float value = 0;

  // Clamps (and rounds) the value; listeners run when it changed.
  void setValue(float v);
  // As setValue, without running the listeners.
  void setValueWithoutNotify(float v);
  // The value as a fraction of the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // Adds an on-change listener (called with the new value); returns its id.
  int addListener(std::function<void(float)> listener);
  bool removeListener(int id);

  void awake() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override { (void)e; }
  void onBeginDrag(const PointerEvent& e) override { (void)e; }
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override { (void)e; }

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 canvasPoint);
  Listeners<float> onValueChanged_;
};

}  // namespace engine::ui
