// The core's camera, registered here because engine/core knows nothing of scene files.
#include "engine/core/camera.h"
#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::Camera, "Camera") {
  f.field("fieldOfView", c.fieldOfView);
  f.field("nearClip", c.nearClip);
  f.field("farClip", c.farClip);
  f.field("background", c.background);
}
