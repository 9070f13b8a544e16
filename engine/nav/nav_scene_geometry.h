#pragma once
// Gathers the navigation geometry of the running scene: every active NavMeshSource box, and
// the static solid colliders (no rigid body, or a kinematic one; not triggers): boxes as
// solid boxes whose flat tops are walkable, triangle meshes as walkable-where-flat
// triangles, spheres and capsules as obstacle boxes around them. An object carrying a
// NavMeshSource is described by it alone, so a designer can mark a table's box collider as
// an obstacle.
#include "engine/nav/nav_geometry.h"

namespace engine {

class World;

// The scene's navigation geometry in world space.
NavGeometry collectSceneGeometry(const World& world);

}  // namespace engine
