#pragma once
// What one frame draws of the world, gathered from the scene without touching OpenGL:
// solids with their world matrices and colours, and the camera to see them from.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "engine/core/shape.h"

namespace engine {
class World;
}

namespace app::render {

// The mesh a draw item uses (a capsule becomes a cylinder and two spheres).
enum class MeshKind { Box, Cylinder, Sphere, Plane, Particle };

// One solid to draw.
struct DrawItem {
  MeshKind mesh = MeshKind::Box;
  glm::mat4 model{1};
  engine::Color color;
  // Added light, 0 for plain surfaces (lit brake lights glow).
  float emissive = 0;
};

// The point of view of a frame.
struct ViewSetup {
  engine::Vec3 position{0, 1, -10};
  engine::Quat rotation;
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  engine::Color background{0.55f, 0.7f, 0.85f, 1};
  // False when the scene has no main camera and the default view is used.
  bool fromScene = false;
  // The sun: the first enabled directional Light, else a default from above.
  engine::Vec3 sunDirection = engine::Vec3{-0.35f, -1.0f, 0.45f}.normalized();
  float sunIntensity = 1;
};

// The view from the first object tagged "MainCamera" with an enabled Camera, else from the
// first enabled Camera in the scene, else a default view.
ViewSetup findView(const engine::World& world);

// Every active object with a shape, in scene order, opaque items first then translucent
// ones. Objects scaled to nothing are left out. A shape on an object with an enabled Light
// glows with the light's intensity (brake and head lights).
void gatherShapes(const engine::World& world, std::vector<DrawItem>& out);

// The draw items of one shape at a world matrix (three for a capsule).
void appendShape(const engine::Shape& shape, const glm::mat4& world, float emissive,
                 std::vector<DrawItem>& out);

}  // namespace app::render
