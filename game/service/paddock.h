#pragma once
// A service stand: its trigger volume tells whether a customer's bike stands on it.
#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

class Paddock : public engine::Behaviour<Paddock> {
 public:
  // True while a collider tagged "Motor" is inside the stand's volume; a completed job
  // clears it early.
  bool isMotorInside = false;

  // A bike arriving takes the stand.
  void onTriggerEnter(engine::Collider& other) override;
  // A bike leaving frees it.
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
