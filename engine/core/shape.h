#pragma once
// What the front end draws for an object: a simple solid of a size and colour.
#include "engine/core/math.h"

namespace engine {

struct Shape {
  enum class Kind { Box, Cylinder, Sphere, Capsule, Plane };
  Kind kind = Kind::Box;
  // Full extents in local units (a sphere uses x as its diameter).
  Vec3 size = Vec3::one();
  Color color = Color::white();
  bool operator==(const Shape&) const = default;
};

}  // namespace engine
