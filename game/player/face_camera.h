#pragma once
// `HadapPlayer`: keeps an object upright and turned so that its forward points away from
// the main camera (signs and labels read the right way round).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class HadapPlayer : public engine::Behaviour<HadapPlayer> {
 public:
  // Whether to turn at all.
  bool lookToCamera = true;
  // The main camera's object, found at start.
  engine::ObjectRef cameraMain;

  // Finds the main camera (the object tagged "MainCamera").
  void start() override;
  // Turns toward the camera, then half a turn about the vertical, upright.
  void update() override;
};

}  // namespace game
