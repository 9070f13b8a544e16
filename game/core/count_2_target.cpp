#include "game/core/count_2_target.h"

#include <climits>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"

namespace game {

void Count2Target::awake() { numberText = gameObject().getComponent<engine::ui::Text>(); }

void Count2Target::start() {
  // A label that holds no number counts from 0.
  const auto parsed = engine::text::parseFloat(numberText->text);
  currentValue = parsed && std::isfinite(*parsed) ? *parsed : 0.0f;
  targetValue = currentValue;
}

void Count2Target::SetTarget(float target) {
  targetValue = target;
  restart();
}

void Count2Target::AddValue(float value) {
  targetValue += value;
  restart();
}

void Count2Target::restart() {
  if (_C2T.running()) stopRoutine(_C2T);
  _C2T = startRoutine(CountTo(targetValue));
}

engine::Routine Count2Target::CountTo(float target) {
  // The rate is fixed from where the number stands now, so a restarted count takes the
  // full duration again.
  const float rate = countDuration > 0 ? std::fabs(target - currentValue) / countDuration : 0.0f;
  while (currentValue != target) {
    const float step = rate * world().time().deltaTime;
    if (countDuration <= 0 || std::fabs(target - currentValue) <= step) {
      currentValue = target;
    } else {
      currentValue += target > currentValue ? step : -step;
    }
    show();
    co_await engine::nextFrame();
  }
}

void Count2Target::show() {
  // Truncation toward zero, held inside the int range so a huge figure cannot overflow.
  const double whole = std::trunc(static_cast<double>(currentValue));
  const double held = std::fmax(static_cast<double>(INT_MIN), std::fmin(whole, static_cast<double>(INT_MAX)));
  numberText->text = engine::text::fromInt(static_cast<long long>(held));
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::Count2Target, "Count2Target") {
  f.field("countDuration", c.countDuration);
  f.operation("SetTarget", &game::Count2Target::SetTarget);
  f.operation("AddValue", &game::Count2Target::AddValue);
}
