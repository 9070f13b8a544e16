/*
 * Rebuilds an object tree node by node, carrying over name, shape, local pose and active flag and
 * nothing else.
 */
#include "game/garage/display_copy.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

engine::GameObject& spawnDisplayCopy(engine::World& world, const engine::GameObject& original,
                                     engine::GameObject* parent) {
  engine::GameObject& copy = world.createObject(original.name, parent);
  copy.shape = original.shape;
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  // Each child goes under the new object rather than the original, so its local pose keeps its
  // meaning at every depth.
  for (const engine::GameObject* child : original.children()) spawnDisplayCopy(world, *child, &copy);
  // Set last: children made under an inactive parent would otherwise need waking later.
  copy.setActive(original.activeSelf());
  return copy;
}

}  // namespace game
