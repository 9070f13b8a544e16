#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/fields.h"

namespace engine {

void NavMeshAgent::onEnable() { world().system<NavSystem>().addAgent(*this); }

void NavMeshAgent::onDisable() {
  // During a scene change the system may already be gone.
  if (auto* nav = world().findSystem<NavSystem>()) nav->removeAgent(*this);
}

NavSystem& NavMeshAgent::nav() {
  // Game code calls SetDestination every frame; a registered agent knows its system.
  return state_.system ? *state_.system : world().system<NavSystem>();
}

bool NavMeshAgent::SetDestination(Vec3 target) { return nav().setDestination(*this, target); }

void NavMeshAgent::ResetPath() { nav().resetPath(*this); }

bool NavMeshAgent::Warp(Vec3 position) { return nav().warp(*this, position); }

}  // namespace engine

RODADUA_COMPONENT(engine::NavMeshAgent, "NavMeshAgent") {
  f.field("speed", c.speed);
  f.field("acceleration", c.acceleration);
  f.field("angularSpeed", c.angularSpeed);
  f.field("stoppingDistance", c.stoppingDistance);
  f.field("radius", c.radius);
  f.field("height", c.height);
  f.field("priority", c.priority);
  f.field("updatePosition", c.updatePosition);
  f.field("updateRotation", c.updateRotation);
  f.field("isStopped", c.isStopped);
}
