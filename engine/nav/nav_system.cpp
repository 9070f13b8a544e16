#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/nav/nav_crowd_internal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/scene/scene_settings.h"

namespace engine {

using nav_detail::agentName;
using nav_detail::avoids;
using nav_detail::kQueryRangeRadii;
using nav_detail::paramsFor;
using nav_detail::toVec;

namespace {

// How far from an agent's spot the mesh is searched when placing it.
constexpr Vec3 kPlacementExtents{1.0f, 2.0f, 1.0f};

}  // namespace

NavSystem::NavSystem(World& world) : System(world) {}

NavSystem::~NavSystem() {
  for (NavMeshAgent* a : agents_) {
    a->state_.registered = false;
    a->state_.crowdIndex = -1;
  }
  crowd_.reset();
}

// --- the mesh ---

bool NavSystem::build(const NavGeometry& geometry) {
  attempted_ = true;
  // A failed build keeps the mesh and the crowd as they were.
  NavMesh fresh;
  if (!fresh.build(geometry, settings_)) return false;
  for (NavMeshAgent* a : agents_) {
    leaveCrowd(*a);
    a->state_.targetRef = 0;
  }
  crowd_.reset();
  mesh_ = std::move(fresh);
  makeCrowd(std::max({1, settings_.crowdCapacity, static_cast<int>(agents_.size()) * 2}));
  for (NavMeshAgent* a : agents_) place(*a, a->transform().position());
  return true;
}

bool NavSystem::buildFromScene() {
  // A scene file's "navigation" block sizes the mesh for its walkers.
  if (auto* scene = world_.findSystem<scene::SceneSettings>()) scene->read("navigation", settings_);
  return build(collectSceneGeometry(world_));
}

bool NavSystem::ensureMesh() {
  if (!attempted_) buildFromScene();
  return crowd_ != nullptr;
}

void NavSystem::makeCrowd(int capacity) {
  auto c = std::make_unique<Crowd>();
  c->crowd = dtAllocCrowd();
  c->capacity = capacity;
  float maxRadius = std::max(settings_.agentRadius, 0.5f);
  for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  // Detour's proximity grid has cells three times the radius it is given, and each agent
  // looks for neighbours over its query range: given the widest query range over three, a
  // cell is as wide as that range, so a query reads 2 x 2 to 3 x 3 cells, not 6 x 6 (the
  // shop's grid of 1.5 m cells under 4 m queries). Detour also widens its search for an
  // agent's polygon by the same radius, which only matters where polygons are lost (a
  // rebuild, after which everyone is placed anew anyway). Wider cells cost less still (1.5 %
  // of the frame at 100 shoppers) but change which neighbours a query keeps where more than
  // 32 agents stand within its square, so they stay as they are.
  const float gridRadius = std::max(maxRadius, maxRadius * kQueryRangeRadii / 3.0f);
  if (!c->crowd || !c->crowd->init(capacity, gridRadius, mesh_.detourMesh())) {
    log::error("Navigation crowd could not be created.");
    return;
  }
  dtObstacleAvoidanceParams avoid = *c->crowd->getObstacleAvoidanceParams(0);
  // One pass of eleven velocities (the wished one and two rings of five round it), without
  // the second, finer pass round the best of them: at shopping pace the finer pass picked
  // headings a few degrees apart and cost half the avoidance. Walkers in a crowd of 100 turn
  // no more per metre than with it, and switch less often between passing left and right.
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  avoid.horizTime = 1.0f;
  c->crowd->setObstacleAvoidanceParams(0, &avoid);
  crowd_ = std::move(c);
}

// --- agents joining and leaving ---

void NavSystem::addAgent(NavMeshAgent& agent) {
  if (agent.state_.registered) return;
  agent.state_.registered = true;
  agents_.push_back(&agent);
  if (crowd_) place(agent, agent.transform().position());
}

void NavSystem::removeAgent(NavMeshAgent& agent) {
  if (!agent.state_.registered) return;
  leaveCrowd(agent);
  agent.state_.registered = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::leaveCrowd(NavMeshAgent& agent) {
  auto& s = agent.state_;
  if (s.crowdIndex >= 0 && crowd_) crowd_->crowd->removeAgent(s.crowdIndex);
  s.crowdIndex = -1;
  s.velocity = Vec3{};
  s.stoppedApplied = false;
  s.still = s.settled = false;
  s.needsRequest = s.hasTarget && !s.arrived;
}

bool NavSystem::place(NavMeshAgent& agent, Vec3 position) {
  auto& s = agent.state_;
  if (!crowd_) return false;
  auto snapped = mesh_.closestPoint(position, kPlacementExtents);
  if (!snapped) {
    if (!s.offMeshLogged)
      log::warning(agentName(agent) + " is not on the navigation mesh at " +
                   text::fromVec3(position) + ".");
    s.offMeshLogged = true;
    return false;
  }
  if (s.crowdIndex >= 0) crowd_->crowd->removeAgent(s.crowdIndex);
  // Nothing known yet of the neighbours here: it avoids until the crowd has looked.
  s.sinceNeighbour = 0;
  s.still = s.settled = false;
  const bool walking = s.hasTarget && !s.arrived && !agent.isStopped;
  dtCrowdAgentParams params =
      paramsFor(agent, s.finalApproach, avoids(walking, s.sinceNeighbour), true);
  const float p[3] = {snapped->x, snapped->y, snapped->z};
  int index = crowd_->crowd->addAgent(p, &params);
  if (index < 0) {
    // Full: a crowd twice the size, everyone placed again where they are seen standing.
    std::vector<std::pair<NavMeshAgent*, Vec3>> standing;
    for (NavMeshAgent* a : agents_)
      if (a->state_.crowdIndex >= 0 && a != &agent) standing.emplace_back(a, a->state_.shown);
    for (auto& [a, at] : standing) leaveCrowd(*a);
    s.crowdIndex = -1;
    int capacity = crowd_->capacity * 2;
    crowd_.reset();
    makeCrowd(capacity);
    if (!crowd_) return false;
    for (auto& [a, at] : standing) place(*a, at);
    index = crowd_->crowd->addAgent(p, &params);
    if (index < 0) return false;
  }
  s.crowdIndex = index;
  s.offMeshLogged = false;
  s.position = s.shownFrom = s.shown = *snapped;
  s.velocity = Vec3{};
  s.stoppedApplied = false;
  s.needsRequest = s.hasTarget && !s.arrived;
  writeObject(agent, *snapped);
  return true;
}

void NavSystem::writeObject(NavMeshAgent& agent, Vec3 position) {
  auto& s = agent.state_;
  if (!agent.updatePosition) return;
  agent.transform().setPosition(position);
  // Read back rather than keep `position`: under a parent the round trip may differ in
  // the last bit, which must not look like a move by code next frame.
  s.lastWritten = agent.transform().position();
  s.written = true;
}

// --- requests ---

bool NavSystem::resolveDestination(NavMeshAgent& agent) {
  auto& s = agent.state_;
  Vec3 onMesh;
  uint32_t ref = mesh_.nearestPolygon(s.requested, kPlacementExtents, onMesh);
  if (!ref) ref = mesh_.nearestPolygon(s.requested, mesh_.wholeMeshExtents(), onMesh);
  if (!ref) return false;
  s.destination = onMesh;
  s.targetRef = ref;
  return true;
}

bool NavSystem::setDestination(NavMeshAgent& agent, Vec3 target) {
  auto& s = agent.state_;
  // Game code sets the same destination every frame; only a new one is a new request.
  if (s.anyRequest && (target - s.requested).sqrLength() < 1e-6f) return s.requestOk;
  s.anyRequest = true;
  s.requested = target;
  s.destination = target;
  s.arrived = false;
  s.finalApproach = false;
  s.stalled = 0;
  s.unreachableLogged = false;
  s.status = NavPathStatus::Invalid;
  s.targetRef = 0;
  s.requestOk = false;
  if (!ensureMesh()) {
    log::warning(agentName(agent) + " cannot walk to " + text::fromVec3(target) +
                 ": there is no navigation mesh.");
    s.hasTarget = s.pending = s.needsRequest = false;
    return false;
  }
  if (!resolveDestination(agent)) {
    log::warning(agentName(agent) + ": no navigation mesh near the destination " +
                 text::fromVec3(target) + ".");
    s.hasTarget = s.pending = s.needsRequest = false;
    return false;
  }
  s.hasTarget = true;
  s.pending = true;
  s.needsRequest = true;
  s.requestOk = true;
  s.remaining = distance(s.position, s.destination);
  return true;
}

void NavSystem::resetPath(NavMeshAgent& agent) {
  auto& s = agent.state_;
  s.anyRequest = s.hasTarget = s.pending = s.needsRequest = s.arrived = false;
  s.status = NavPathStatus::Invalid;
  s.remaining = 0;
  holdWhereShown(agent);
  haltInCrowd(agent);
}

bool NavSystem::warp(NavMeshAgent& agent, Vec3 position) {
  auto& s = agent.state_;
  if (!ensureMesh() || !mesh_.closestPoint(position, kPlacementExtents)) {
    log::warning(agentName(agent) + ": no navigation mesh near " + text::fromVec3(position) +
                 " to warp to.");
    return false;
  }
  if (s.hasTarget) s.arrived = false;
  if (s.registered) return place(agent, position);
  // Not enabled: only the object moves; it joins the crowd there when enabled.
  agent.transform().setPosition(*mesh_.closestPoint(position, kPlacementExtents));
  return true;
}

void NavSystem::holdWhereShown(NavMeshAgent& agent) {
  auto& s = agent.state_;
  // An agent that does not move its object has nothing seen to hold to: game code reads its
  // simulated position, which must not step back.
  if (s.crowdIndex < 0 || !crowd_ || !agent.updatePosition || s.shown == s.position) return;
  // The crowd is up to a step ahead of the object: it is put back where the object stands.
  s.position = s.shownFrom = slide(agent, s.shown);
}

Vec3 NavSystem::slide(NavMeshAgent& agent, Vec3 to) {
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.state_.crowdIndex);
  const float p[3] = {to.x, to.y, to.z};
  ag->corridor.movePosition(p, mesh_.detourQuery(), crowd_->crowd->getFilter(0));
  dtVcopy(ag->npos, ag->corridor.getPos());
  return toVec(ag->npos);
}

void NavSystem::haltInCrowd(NavMeshAgent& agent) {
  auto& s = agent.state_;
  s.velocity = Vec3{};
  if (s.crowdIndex < 0 || !crowd_) return;
  crowd_->crowd->resetMoveTarget(s.crowdIndex);
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(s.crowdIndex);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ag->desiredSpeed = 0;
}

void NavSystem::arrive(NavMeshAgent& agent) {
  auto& s = agent.state_;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(s.crowdIndex);
  s.goal = toVec(ag->corridor.getTarget());
  s.arrived = true;
  s.pending = false;
  s.finalApproach = false;
  s.stalled = 0;
  haltInCrowd(agent);
}

}  // namespace engine
