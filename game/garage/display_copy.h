#pragma once
// Show copies of templates: the objects, children, poses and shapes of a template without
// any of its components. The garage shows the riding scenes' motorbikes this way, so a
// ridable template (rigid body, wheels, its driver) stands still on the turntable and
// nothing of it runs.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// A component-free copy of `original` and its children under `parent` (a root when null),
// with the original's local pose, names, active flags and shapes. Tags stay "Untagged": a
// show copy must not be found as the player's bike or an opponent. Returns its root.
engine::GameObject& spawnDisplayCopy(engine::World& world, const engine::GameObject& original,
                                     engine::GameObject* parent);

}  // namespace game
