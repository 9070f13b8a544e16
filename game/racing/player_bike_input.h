#pragma once
// `PlayerBikeInput`: the player's own motorbike. It drives an AIBikeControl like any other
// controller would, through GetInput(h, v) each frame: h from the "Horizontal" axis (keys,
// gamepad stick) or the held steer buttons, v from "Vertical" or the held throttle button
// (`tombolGasPlayer`); the brake button or key sets `brake` (the back wheel's brake), the
// boost button or key asks for boost. Taking a motorbike switches its control on in
// `AIMode` with the racing driver off, and lays skid marks under its wheels.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace game {

class AIBikeControl;

class PlayerBikeInput : public engine::Behaviour<PlayerBikeInput> {
 public:
  // The motorbike ridden (set by the scene or by the free-ride set-up).
  engine::Ref<AIBikeControl> bike;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // On-screen controls, each held down to act.
  engine::Ref<engine::ui::Button> tombolGasPlayer;
  engine::Ref<engine::ui::Button> tombolRem;
  engine::Ref<engine::ui::Button> tombolKiri;
  engine::Ref<engine::ui::Button> tombolKanan;
  engine::Ref<engine::ui::Button> tombolNitro;
  // Keys held for the back brake and the boost.
  std::string brakeKey = "space";
  std::string boostKey = "left shift";
  // How fast the steering follows a key or button, units per second (a stick is direct).
  float steerSpeed = 4;
  // Lay skid marks under the wheels of the motorbike taken.
  bool skidMarks = true;

  // Takes a motorbike: its control on, AIMode, no racing driver, skid marks on its wheels.
  void ride(AIBikeControl& motorbike);

  void start() override;
  void update() override;

 private:
  float steer_ = 0;
};

}  // namespace game
