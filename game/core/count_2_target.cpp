#include "game/core/count_2_target.h"

#include <climits>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace game {

void Count2Target::awake() { numberText = gameObject().getComponent<engine::ui::Text>(); }

void Count2Target::start() {
  // A label that holds no number counts from 0.
  const auto parsed = engine::text::parseFloat(numberText->text);
  currentValue = parsed && std::isfinite(*parsed) ? *parsed : 0.0f;
  targetValue = currentValue;
}

void Count2Target::update() {
  const engine::ui::Text* source = follow.get();
  if (!source) return;
  // A label without a number (a designer's placeholder) is not a change to count.
  const auto parsed = engine::text::parseInt(source->text);
  if (!parsed) return;
  const int now = static_cast<int>(*parsed);
  if (!followed_) {
    // The balance a scene opens with is where the player stands, not a gain to celebrate.
    followed_ = now;
    currentValue = targetValue = static_cast<float>(now);
    if (_C2T.running()) stopRoutine(_C2T);
    show();
    return;
  }
  if (now == *followed_) return;
  answerChange(*followed_, now);
  followed_ = now;
  SetTarget(static_cast<float>(now));
}

void Count2Target::answerChange(int from, int to) {
  if (punch > 0) {
    // A punch still running is finished first, so punches never add up to a grown label.
    engine::tween::kill(gameObject(), true);
    engine::tween::punchScale(gameObject(), {punch, punch, 0}, 0.35f, 6);
  }
  if (to < from && spendBurst && burstPoint) {
    engine::GameObject& effect =
        world().instantiate(*spendBurst, burstPoint->transform().position(), engine::Quat::identity());
    world().destroy(effect, 5.0);
  }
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
  f.field("follow", c.follow);
  f.field("punch", c.punch);
  f.field("spendBurst", c.spendBurst);
  f.field("burstPoint", c.burstPoint);
  f.operation("SetTarget", &game::Count2Target::SetTarget);
  f.operation("AddValue", &game::Count2Target::AddValue);
}
