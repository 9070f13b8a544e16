#pragma once
// A camera; the front end draws from the active one on the object tagged "MainCamera".
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera final : public Behaviour<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.55f, 0.7f, 0.85f, 1};
};

}  // namespace engine
