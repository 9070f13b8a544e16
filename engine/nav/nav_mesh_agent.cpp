/*
 * Passes the component's calls on to the world's NavSystem. Enabling adds the agent there and
 * disabling removes it; destination, reset and warp requests go through unchanged, and their
 * results come straight back.
 */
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

bool NavMeshAgent::SetDestination(Vec3 target) {
  return world().system<NavSystem>().setDestination(*this, target);
}

void NavMeshAgent::ResetPath() { world().system<NavSystem>().resetPath(*this); }

bool NavMeshAgent::Warp(Vec3 position) { return world().system<NavSystem>().warp(*this, position); }

}  // namespace engine

// Only the designer fields are listed. The working state stays out, since it describes a running
// agent and is rebuilt by use.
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
