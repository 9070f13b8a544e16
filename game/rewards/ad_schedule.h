#pragma once
// When the workshop warns of an advertisement and then shows it: the warning after a few
// minutes of play, the interstitial the announced minute later. The calls are the scene's
// (the game manager's ShowNotification and RequestAd); play time is scaled time, so a
// stopped game does not count.
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace game {

class AdSchedule : public engine::Behaviour<AdSchedule> {
 public:
  // Seconds of play before the warning.
  float warningAfter = 300;
  // Seconds from the warning to the advertisement (the warning says one minute).
  float adAfterWarning = 60;
  // Run when the warning is due.
  std::vector<std::function<void()>> onWarning;
  // Run when the advertisement is due.
  std::vector<std::function<void()>> onAd;

  // Schedules both, once per scene load.
  void start() override;
};

}  // namespace game
