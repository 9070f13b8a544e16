/*
 * Turns the player first, then levels the camera and trails the rig, so both follow this frame's
 * heading.
 */
#include "game/player/follow_camera.h"

#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace game {

bool fpscam::mulai = true;

void fpscam::update() {
  // An unset player leaves the rig where it stands rather than failing every frame.
  if (!mulai || !player) return;
  engine::Transform& body = player->transform();
  const float dt = world().time().deltaTime;
  body.rotate({0, world().input().axis("Look X") * mousesensi * dt, 0});
  if (engine::GameObject* cam = kamera.get())
    cam->transform().setEulerAngles({0, body.eulerAngles().y, 0});
  const engine::Vec3 behind = body.position() - body.forward() * distanceFromPlayer;
  // The clamp keeps a long frame from overshooting: at followSpeed 5, a 0.1 s frame closes half
  // the gap, and 0.2 s or longer closes all of it.
  transform().setPosition(
      engine::lerp(transform().position(), behind, engine::clamp01(followSpeed * dt)));
}

}  // namespace game

RODADUA_COMPONENT(game::fpscam, "fpscam") {
  f.field("mousesensi", c.mousesensi);
  f.field("kamera", c.kamera);
  f.field("player", c.player);
  f.field("followSpeed", c.followSpeed);
  f.field("distanceFromPlayer", c.distanceFromPlayer);
}
