#pragma once
// The walking character's collider: an upright capsule moved by Move(), which sweeps it
// through the scene, slides along walls, climbs steps up to stepOffset and refuses slopes
// steeper than slopeLimit. It is not pushed by the physics; dynamic bodies bump off it. It
// gets trigger events and collision events for what it touches, and so do the other sides.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace engine {

// Bits returned by CharacterController::Move: where the last move met something.
struct CollisionFlags {
  static constexpr uint32_t None = 0;
  static constexpr uint32_t Sides = 1;
  static constexpr uint32_t Above = 2;
  static constexpr uint32_t Below = 4;
};

class CharacterController final : public Behaviour<CharacterController, Collider> {
 public:
  float radius = 0.5f;
  // End to end, caps included.
  float height = 2.0f;
  // Highest ledge the controller walks up onto.
  float stepOffset = 0.3f;
  // Steepest walkable slope, degrees.
  float slopeLimit = 45.0f;
  // Surfaces within this distance count as touched (contacts and collision events).
  float skinWidth = 0.08f;

  // Moves by `motion` (world units) as far as the scene allows; returns CollisionFlags.
  // A controller that is disabled or inactive does not move.
  uint32_t Move(Vec3 motion);
  // The last Move ended on walkable ground.
  bool isGrounded() const { return state_.value.grounded; }
  // Distance actually moved by the last Move over the frame time.
  Vec3 velocity() const { return state_.value.velocity; }
  uint32_t collisionFlags() const { return state_.value.flags; }

  ColliderShape shape() const override;
  bool isCharacter() const override { return true; }

 private:
  struct State {
    bool grounded = false;
    Vec3 velocity{};
    uint32_t flags = CollisionFlags::None;
  };
  physics_detail::Fresh<State> state_;
};

}  // namespace engine
