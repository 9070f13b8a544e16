#pragma once
// Writes pending saved settings out every few seconds of play, so a phone that kills the
// game (or a crash) loses at most those seconds, not every coin since the last purchase.
#include "engine/core/world.h"

namespace engine {

class PrefsAutoSave : public System {
 public:
  // Real seconds between two writes; a write with nothing pending costs nothing.
  static constexpr double kEverySeconds = 5;

  using System::System;
  void afterUpdate(float dt) override;

 private:
  double lastSave_ = 0;
};

}  // namespace engine
