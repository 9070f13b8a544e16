#include "game/player/scheme_lock_controller.h"

#include "engine/scene/fields.h"

namespace game {

void MobileDisableAutoSwitchControls::start() { DisableAutoSwitchControls(); }

// Our input merges joystick, keys and gamepad into the same axes and never switches
// schemes on its own, so forbidding it is a flag the front end may read.
void MobileDisableAutoSwitchControls::DisableAutoSwitchControls() { autoSwitchControls = false; }

}  // namespace game

RODADUA_COMPONENT(game::MobileDisableAutoSwitchControls, "MobileDisableAutoSwitchControls") {
  f.field("playerInput", c.playerInput);
  f.operation("DisableAutoSwitchControls", &game::MobileDisableAutoSwitchControls::DisableAutoSwitchControls);
}
