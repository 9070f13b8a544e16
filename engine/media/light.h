#pragma once
// A light as state: the front end lights the scene with it (brake lights glow with their
// intensity). Switch it with the component's enabled flag.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::media {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour<Light> {
 public:
  // Sun-like, a bulb or a cone.
  LightType type = LightType::Point;
  Color color = Color::white();
  // Brightness; 0 is off.
  float intensity = 1;
  // Reach of a point or spot light, world units.
  float range = 10;
  // Full cone angle of a spot light, degrees.
  float spotAngle = 30;
};

}  // namespace engine::media
