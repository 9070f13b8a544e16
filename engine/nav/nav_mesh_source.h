#pragma once
// Marks an object as navigation geometry without a physics collider: a solid box the
// navigation mesh is built around, walkable on top (a floor, a platform) or not (an
// obstacle whose top must never hold a walker).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A box of navigation geometry in the object's own space.
class NavMeshSource : public Behaviour<NavMeshSource> {
 public:
  // Full size of the box, scaled by the object's scale.
  Vec3 size = Vec3::one();
  // Centre of the box relative to the object.
  Vec3 center = Vec3::zero();
  // True: the top is walkable when flat enough. False: the whole box is an obstacle.
  bool walkable = true;
};

}  // namespace engine
