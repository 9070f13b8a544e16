#include "game/core/scene_change.h"

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"

namespace game {

namespace {
engine::Routine loadAtEndOfFrame(engine::World& world, std::string name) {
  co_await engine::endOfFrame();
  // Nothing of this scene survives the change: whatever it wrote must be on disk first.
  engine::Prefs::flush();
  // Inside the frame's last step the world holds the change until the removals are done.
  world.loadScene(name);
}
}  // namespace

bool changeSceneAtEndOfFrame(engine::Component& owner, const std::string& name) {
  engine::World& world = owner.world();
  if (!world.hasScene(name)) {
    world.loadScene(name);  // says the name is not known, and changes nothing
    return false;
  }
  owner.startRoutine(loadAtEndOfFrame(world, name));
  return true;
}

void SceneSwitch::LoadSceneByName(const std::string& sceneName) {
  changeSceneAtEndOfFrame(*this, sceneName);
}

}  // namespace game

// The operation scene buttons call.
RODADUA_COMPONENT(game::SceneSwitch, "SceneSwitch") {
  f.operation("LoadSceneByName", &game::SceneSwitch::LoadSceneByName);
}
