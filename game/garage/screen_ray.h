#pragma once
// Rays and points from the camera the player looks through, for a point on the screen.
// The screen point is a viewport point ((0,0) bottom-left, (1,1) top-right) and the aspect
// is the canvas's width over its height, the shape of the window the view fills.
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game::view {

// A ray from the camera's position through a screen point.
struct Ray {
  engine::Vec3 origin;
  // Unit length.
  engine::Vec3 direction;
};

// The camera the front end draws from: the first active object tagged "MainCamera" with an
// enabled Camera, else the first enabled Camera on an active object; nullptr when none.
engine::Camera* mainCamera(const engine::World& world);

// The ray from `camera` through the viewport point.
Ray screenPointToRay(const engine::Camera& camera, engine::Vec2 viewport, float aspect);

// The world point under the viewport point at `depth` units along the camera's forward
// axis (a depth, not a distance: points off the centre lie further away).
engine::Vec3 screenToWorldPoint(const engine::Camera& camera, engine::Vec2 viewport, float aspect,
                                float depth);

}  // namespace game::view
