#pragma once
// World positions of deep scene nodes (a visual wheel under its axle under the leaning
// body) in one walk up the tree, for the vehicle's per-step work.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game::racing {

// `local`, a point in `node`'s own frame, in world space.
inline engine::Vec3 worldPoint(const engine::GameObject& node, engine::Vec3 local = {}) {
  engine::Vec3 p = local;
  for (const engine::GameObject* n = &node; n; n = n->parent()) {
    const engine::Transform& t = n->transform();
    p = t.localPosition() + t.localRotation() * engine::scale(t.localScale(), p);
  }
  return p;
}

}  // namespace game::racing
