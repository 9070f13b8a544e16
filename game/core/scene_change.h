#pragma once
// Moving between the scenes (workshop, garage, "Simple", "Track"). A change asked for by a
// button never happens inside the button's own handling: it waits for the end of the frame
// (after every handler, timed action and tween of that frame ran), writes the saved
// settings out, and only then clears the scene and builds the next one.
#include <string>

#include "engine/core/component.h"

namespace game {

// Asks for scene `name` at the end of the current frame, or of the next one when no frame
// is running (pointer input arrives between frames). The change belongs to `owner`, which
// lives until then. An unknown name is logged at once ("Scene \"Track\" is not known.")
// and changes nothing. Returns whether the change was scheduled.
bool changeSceneAtEndOfFrame(engine::Component& owner, const std::string& name);

// The menu buttons' plain scene change: bound to "Bengkel", "Garasi" and "Kembali ke
// Garasi" where no advertisement manager carries the same operation.
class SceneSwitch : public engine::Behaviour<SceneSwitch> {
 public:
  // Loads the named scene at the end of the frame, after saving the settings.
  void LoadSceneByName(const std::string& sceneName);
};

}  // namespace game
