/*
 * Turns two delays into timers set together at start, each running its own list of scene-wired
 * calls in the order they were added.
 */
#include "game/rewards/ad_schedule.h"

#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace game {

void AdSchedule::start() {
  invoke(warningAfter, [this] {
    for (auto& call : onWarning) world().guard(*this, "onWarning", call);
  });
  // Counted from start, not from the warning: 300 + 60 runs these at 360 seconds.
  invoke(warningAfter + adAfterWarning, [this] {
    for (auto& call : onAd) world().guard(*this, "onAd", call);
  });
}

}  // namespace game

RODADUA_COMPONENT(game::AdSchedule, "AdSchedule") {
  f.field("warningAfter", c.warningAfter);
  f.field("adAfterWarning", c.adAfterWarning);
  f.calls("onWarning", [&c](std::function<void()> call) { c.onWarning.push_back(std::move(call)); });
  f.calls("onAd", [&c](std::function<void()> call) { c.onAd.push_back(std::move(call)); });
}
