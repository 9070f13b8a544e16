/*
 * Looks at the camera, then keeps only the yaw and adds half a turn, which drops any tilt: a yaw
 * of 30 becomes 210. With no camera object the rotation stays as it was.
 */
#include "game/player/face_camera.h"

#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace game {

void HadapPlayer::start() { cameraMain = world().findWithTag("MainCamera"); }

void HadapPlayer::update() {
  if (!lookToCamera) return;
  engine::GameObject* cam = cameraMain.get();
  if (!cam) return;
  transform().lookAt(cam->transform().position(), engine::Vec3::up());
  const float yaw = transform().localEulerAngles().y;
  transform().setLocalEulerAngles({0, yaw + 180.0f, 0});
}

}  // namespace game

RODADUA_COMPONENT(game::HadapPlayer, "HadapPlayer") { f.field("lookToCamera", c.lookToCamera); }
