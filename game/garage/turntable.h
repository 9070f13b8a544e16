#pragma once
// The garage's turntable: turns its object (and the motorbike standing on it) slowly about
// the vertical axis.
#include "engine/core/component.h"

namespace game {

class Turntable : public engine::Behaviour<Turntable> {
 public:
  // Turn rate; positive turns clockwise seen from above.
  float degreesPerSecond = 20;

  void update() override;
};

}  // namespace game
