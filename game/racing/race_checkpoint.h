#pragma once
// `WaypointController`: one checkpoint of a chain. A racer ("Player" or "BOT") passing
// through it switches on the next checkpoint and switches this one off.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class WaypointController : public engine::Behaviour<WaypointController> {
 public:
  // The checkpoint to switch on next.
  engine::ObjectRef NextCheckPoint;

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
