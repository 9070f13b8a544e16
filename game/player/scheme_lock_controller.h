#pragma once
// `MobileDisableAutoSwitchControls`: pins input to the control scheme in use, so touching
// the screen after a key press does not flip the on-screen controls away.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class MobileDisableAutoSwitchControls : public engine::Behaviour<MobileDisableAutoSwitchControls> {
 public:
  // The object standing for the player's input; kept for the designer.
  engine::ObjectRef playerInput;
  // False once automatic switching of control schemes is forbidden.
  bool autoSwitchControls = true;

  // Forbids automatic scheme switching once.
  void start() override;
  // Forbids automatic switching of control schemes.
  void DisableAutoSwitchControls();
};

}  // namespace game
