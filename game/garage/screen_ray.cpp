#include "game/garage/screen_ray.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game::view {

namespace {
// The camera-space direction through a viewport point, scaled so its forward part is 1.
// The front end's projection is a symmetric frustum of the camera's vertical field of view.
engine::Vec3 localDirection(const engine::Camera& camera, engine::Vec2 viewport, float aspect) {
  float fov = camera.fieldOfView;
  if (fov <= 0 || fov >= 179) fov = 60;  // what the front end draws with then
  if (!(aspect > 0)) aspect = 1;
  const float halfHeight = std::tan(fov * 0.5f * engine::kDeg2Rad);
  return {(viewport.x * 2 - 1) * halfHeight * aspect, (viewport.y * 2 - 1) * halfHeight, 1};
}
}  // namespace

engine::Camera* mainCamera(const engine::World& world) {
  for (engine::GameObject* o : world.findAllWithTag("MainCamera"))
    for (engine::Camera* c : o->getComponents<engine::Camera>())
      if (c->enabled()) return c;
  for (engine::Camera* c : world.findComponents<engine::Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

Ray screenPointToRay(const engine::Camera& camera, engine::Vec2 viewport, float aspect) {
  const engine::Transform& t = camera.transform();
  return {t.position(), (t.rotation() * localDirection(camera, viewport, aspect)).normalized()};
}

engine::Vec3 screenToWorldPoint(const engine::Camera& camera, engine::Vec2 viewport, float aspect,
                                float depth) {
  const engine::Transform& t = camera.transform();
  return t.position() + t.rotation() * (localDirection(camera, viewport, aspect) * depth);
}

}  // namespace game::view
