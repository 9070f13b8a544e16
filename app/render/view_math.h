#pragma once
// Matrices for drawing the world. The world is left-handed (+Z forward, +X right, +Y up);
// OpenGL looks down -Z, so the view matrix mirrors Z and nothing else ever converts.
#include <glm/glm.hpp>

#include "engine/core/math.h"

namespace engine {
class Transform;
class Camera;
}  // namespace engine

namespace app::render {

// The object's world matrix (position, rotation, lossy scale) times an extra local scale.
glm::mat4 modelMatrix(const engine::Transform& t, engine::Vec3 extraScale = engine::Vec3::one());
// Rotation matrix of an engine quaternion (same numbers, same rotation).
glm::mat4 rotationMatrix(engine::Quat q);
// World to OpenGL eye space for a camera at this pose.
glm::mat4 viewMatrix(engine::Vec3 position, engine::Quat rotation);
// Perspective projection from a vertical field of view in degrees.
glm::mat4 projectionMatrix(float fovDegrees, float aspect, float nearClip, float farClip);

// Where a world point lands in window pixels (origin top left); z is the depth in 0..1,
// negative w (behind the camera) gives a z outside 0..1.
glm::vec3 projectToWindow(const glm::mat4& viewProjection, engine::Vec3 world, int width,
                          int height);

}  // namespace app::render
