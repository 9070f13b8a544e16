#pragma once
// Where a world point appears in a camera's view, for widgets that follow or point at
// things in the world (an arrow at the screen edge toward something off screen). The
// camera's view is the front end's: a symmetric frustum of its vertical field of view,
// as wide as the aspect asks.
#include "engine/core/math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

struct ViewPoint {
  // Viewport position: (0,0) bottom-left, (1,1) top-right. A point behind the camera is
  // mirrored back in front, so the offset from the centre still says which way to turn.
  Vec2 viewport;
  // Distance along the camera's forward axis; zero or less behind the camera.
  float depth = 0;
  // The point in the camera's own axes: x right, y up, z forward (z is the depth).
  Vec3 local;

  // True when the point is in front of the camera and inside the viewport.
  bool inView() const {
    return depth > 0 && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
  }
};

// The view point of `world` seen from `camera` on a screen `aspect` wide per unit of height.
ViewPoint worldToViewport(const Camera& camera, Vec3 world, float aspect);

}  // namespace engine::ui
