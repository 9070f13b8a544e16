/*
 * Turns code calls and pointer positions into one limited slider value. A press or drag becomes a
 * fraction of the rect's width and passes through setNormalizedValue to setValue, which alone runs
 * the listeners. setValue, setValueWithoutNotify and awake all store through clampValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widget.h"

namespace engine::ui {

float Slider::clampValue(float v) const {
  // The limits may be reversed: minValue 10 and maxValue 0 still give 0..10.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::awake() { value = clampValue(value); }

void Slider::setValueWithoutNotify(float v) { value = clampValue(v); }

void Slider::setValue(float v) {
  float before = value;
  value = clampValue(v);
  // Compared after clamping, so pushing past a limit already reached notifies nobody.
  if (value == before) return;
  float now = value;
  invokeGuarded<float>(*this, "OnValueChanged", onValueChanged_, now);
}

// Reversed limits work too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }

int Slider::addListener(std::function<void(float)> listener) {
  return onValueChanged_.add(std::move(listener));
}

bool Slider::removeListener(int id) { return onValueChanged_.remove(id); }

void Slider::setFromPointer(Vec2 canvasPoint) {
  if (!isInteractable()) return;
  CanvasFrame f = canvasFrame(gameObject());
  auto local = canvasToLocal(gameObject(), canvasPoint);
  if (!local || f.rectSize.x <= 0) return;
  // Local x counts from the pivot: width 200, centred pivot, x 50 gives (50 + 100) / 200 = 0.75.
  setNormalizedValue((local->x - f.rectMin.x) / f.rectSize.x);
}

void Slider::onPointerDown(const PointerEvent& e) { setFromPointer(e.position); }

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e.position); }

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Slider, "Slider") {
  f.field("interactable", c.interactable);
  f.field("minValue", c.minValue);
  f.field("maxValue", c.maxValue);
  f.field("wholeNumbers", c.wholeNumbers);
  f.field("value", c.value);
  f.calls("onValueChanged", [&c](std::function<void()> call) {
    c.addListener([call = std::move(call)](float) { call(); });
  });
  f.operation("setValue", &engine::ui::Slider::setValue);
}
