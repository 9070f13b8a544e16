#include "engine/ui/view_point.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"

namespace engine::ui {

ViewPoint worldToViewport(const Camera& camera, Vec3 world, float aspect) {
  float fov = camera.fieldOfView;
  // The front end draws a camera with a field of view it cannot use at 60 degrees.
  if (!(fov > 0 && fov < 179)) fov = 60;
  if (!(aspect > 0)) aspect = 1;
  const Transform& t = camera.transform();
  const Vec3 local = t.rotation().inverse() * (world - t.position());
  const float halfHeight = std::tan(fov * 0.5f * kDeg2Rad);
  // A point beside the camera's plane lands far out to its side rather than dividing by
  // nothing; behind the camera it is mirrored through the eye, keeping left and right.
  constexpr float kNearest = 1e-4f;
  const float z = std::max(std::fabs(local.z), kNearest);
  ViewPoint p;
  p.depth = local.z;
  p.local = local;
  p.viewport = {0.5f + 0.5f * local.x / (z * halfHeight * aspect), 0.5f + 0.5f * local.y / (z * halfHeight)};
  return p;
}

}  // namespace engine::ui
