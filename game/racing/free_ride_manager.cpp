/*
 * Sets up a free ride around a single motorbike. awake() turns the saved index into a model,
 * copies it into the scene and passes the copy's AIBikeControl to whichever of the input, camera
 * and HUD are wired. Each failed check logs and returns, so nothing after it runs and ridden()
 * stays null.
 */
#include "game/racing/free_ride_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "game/core/keys.h"
#include "game/core/scene_change.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/bike_chase_camera.h"
#include "game/racing/bike_hud.h"
#include "game/racing/player_bike_input.h"

namespace game {

void FreeRideManager::awake() {
  if (motorModels.empty()) {
    engine::log::error("FreeRideManager: no motorbike models to ride.");
    return;
  }
  const int count = static_cast<int>(motorModels.size());
  int m = engine::Prefs::getInt(keys::SelectedMotor, 0);
  // Covers a saved index that no longer fits the list: with 3 models, -1 and 3 both become 0, so
  // the element access below stays in range.
  if (m < 0 || m >= count) {
    engine::log::warning("\"SelectedMotor\" is " + std::to_string(m) + ", outside the " +
                         std::to_string(count) + " motorbikes of this ride; riding motorbike 0.");
    m = 0;
  }
  engine::GameObject* model = motorModels[static_cast<size_t>(m)].get();
  if (!model) {
    engine::log::error("FreeRideManager: motorbike model " + std::to_string(m) + " is not set.");
    return;
  }
  // Without a start spot the motorbike appears at this manager's own position and heading.
  engine::Vec3 at = transform().position();
  engine::Quat facing = transform().rotation();
  if (engine::GameObject* spot = startSpot.get()) {
    at = spot->transform().position();
    facing = spot->transform().rotation();
  }
  engine::GameObject& bike = world().instantiate(*model, at, facing);
  // Stored before the control check, so selected() can name a model while ridden() is still null.
  selected_ = m;
  ridden_ = bike.getComponent<AIBikeControl>();
  if (!ridden_) {
    engine::log::error("FreeRideManager: motorbike model \"" + model->name + "\" carries no AIBikeControl.");
    return;
  }
  if (PlayerBikeInput* input = pemain.get()) input->ride(*ridden_);
  if (BikeChaseCamera* cam = kamera.get()) cam->target = &bike;
  if (BikeHud* h = hud.get()) h->bike = ridden_;
}

void FreeRideManager::KembaliKeGarasi() {
  // Never inside the tap that asked: the scene changes at the end of the frame.
  changeSceneAtEndOfFrame(*this, garageScene);
}

}  // namespace game

RODADUA_COMPONENT(game::FreeRideManager, "FreeRideManager") {
  f.field("motorModels", c.motorModels);
  f.field("startSpot", c.startSpot);
  f.field("pemain", c.pemain);
  f.field("kamera", c.kamera);
  f.field("hud", c.hud);
  f.field("garageScene", c.garageScene);
  f.operation("KembaliKeGarasi", &game::FreeRideManager::KembaliKeGarasi);
}
