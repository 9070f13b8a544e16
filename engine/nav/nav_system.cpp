#include "engine/nav/nav_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_scene_geometry.h"
#include "engine/scene/scene_settings.h"

namespace engine {
namespace {

// Detour slows an agent smoothly toward its goal and would take long to cover the last
// centimetres; closer than this counts as there.
constexpr float kArrivalDistance = 0.05f;
// From this far out an agent walks straight to its goal without avoidance.
constexpr float kFinalApproach = 1.0f;
// An agent on its last stretch that has not got on for this long has arrived as near as it
// can get.
constexpr float kStallSeconds = 1.0f;
// How far from an agent's spot the mesh is searched when placing it.
constexpr Vec3 kPlacementExtents{1.0f, 2.0f, 1.0f};
// Moves by code longer than this re-place the agent instead of sliding it along the mesh.
constexpr float kSlideLimit = 0.75f;

// Avoidance for walkers at shopping pace (2 to 3 m/s). Another shopper is seen within the
// crowd's query range (8 radii, about 2.8 m: a second and more of walking toward each
// other). With nobody there, sampling velocities only shies from the mesh edge, which the
// corridor keeps the walker on anyway, so it is left out. A walker keeps avoiding a moment
// after its last neighbour left, so one passing at the edge of the range does not switch it
// on and off frame by frame.
constexpr float kQueryRangeRadii = 8.0f;
constexpr float kAvoidLingerSeconds = 0.5f;
// An agent at rest sits out the crowd's step while no agent that may move is nearer than
// their two radii and this (plus twice what the other may cover in the step): only a touch
// could move it, and none can come before it takes part again.
constexpr float kSettleClearance = 1.0f;
// The crowd steps at a fixed rate, whatever the frame rate: walking plays the same at 30 and
// at 60 frames a second, and at 60 the crowd's work is done every other frame. Between steps
// each object is shown on its way from the position before the last step to the one after
// it, so it moves every frame, a step behind the crowd (33 ms, 10 cm at shopping pace).
constexpr float kCrowdStep = 1.0f / 30.0f;
// Frame times add up to a step with rounding to spare or short: this much short counts.
constexpr float kCrowdStepSlack = 1e-5f;
// A long frame (a stall) catches up this many steps at most; the rest of the time is dropped.
constexpr int kMaxCrowdSteps = 3;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

std::string agentName(const NavMeshAgent& agent) {
  return "NavMeshAgent on '" + agent.gameObject().path() + "'";
}

// `shortcuts`: the crowd looks past the next corner for a straight way to the one after.
dtCrowdAgentParams paramsFor(const NavMeshAgent& a, bool finalApproach, bool avoid,
                             bool shortcuts) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * kQueryRangeRadii;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  if (shortcuts) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  // Avoidance also shies from walls, and separation from agents metres away: near a goal
  // beside a table or another agent both make the walker creep and dither short of it. The
  // last stretch is walked straight; agents still never overlap (the crowd's collision pass).
  if (!finalApproach) p.updateFlags |= DT_CROWD_SEPARATION;
  if (!finalApproach && avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  // Separation pushes the agent itself away from its neighbours: the more it yields.
  p.separationWeight = 0.5f + 1.5f * static_cast<float>(std::clamp(a.priority, 0, 99)) / 99.0f;
  return p;
}

// Length of the straight legs the crowd is steering along, plus a straight guess from the
// last one to the goal when the path turns more often than the crowd looks ahead.
float cornersDistance(const dtCrowdAgent& ag) {
  Vec3 at = toVec(ag.npos);
  float sum = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    Vec3 c = toVec(&ag.cornerVerts[i * 3]);
    sum += distance(at, c);
    at = c;
  }
  bool endInView = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endInView) sum += distance(at, toVec(ag.corridor.getTarget()));
  return sum;
}

// Whether an agent samples velocities around its neighbours this frame. One at rest
// (arrived, stopped, no destination) has its wish speed at zero, where sampling can only give
// zero, so it never does; a walker does while a neighbour is near.
bool avoids(bool walking, float sinceNeighbour) {
  return walking && sinceNeighbour < kAvoidLingerSeconds;
}

// Whether the crowd should look for a shortcut this step. It casts a ray to the corner after
// the next one; with a single corner ahead (the goal, walked straight at) there is nothing
// to cut, so only a path that turned last step, or one about to be (re)planned, looks.
bool looksForShortcut(const dtCrowdAgent& ag, bool requesting) {
  return requesting || ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners >= 2;
}

bool planning(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavSystem::Crowd {
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  ~Crowd() { dtFreeCrowd(crowd); }
};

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

// --- the frame ---

void NavSystem::afterUpdate(float dt) {
  if (!ensureMesh()) return;
  // Index loops: placing an agent may rebuild the crowd, never the list.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.state_.crowdIndex < 0 && !place(a, a.transform().position())) continue;
    sync(a);
  }
  if (dt <= 0) return;
  sinceStep_ += dt;
  int steps = 0;
  while (sinceStep_ >= kCrowdStep - kCrowdStepSlack && steps < kMaxCrowdSteps) {
    sinceStep_ = std::max(0.0f, sinceStep_ - kCrowdStep);
    step(kCrowdStep);
    ++steps;
  }
  sinceStep_ = std::min(sinceStep_, kCrowdStep);
  const float along = sinceStep_ / kCrowdStep;
  for (size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->state_.crowdIndex >= 0) show(*agents_[i], along, dt);
}

void NavSystem::step(float dt) {
  // Agents that sat out the last step stand in the crowd again until settle() looks anew.
  for (NavMeshAgent* a : agents_) {
    auto& s = a->state_;
    if (!s.settled || s.crowdIndex < 0) continue;
    crowd_->crowd->getEditableAgent(s.crowdIndex)->state = DT_CROWDAGENT_STATE_WALKING;
    s.settled = false;
  }
  settle(dt);
  crowd_->crowd->update(dt, nullptr);
  ++crowdSteps_;
  for (size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->state_.crowdIndex >= 0) readBack(*agents_[i], dt);
}

void NavSystem::settle(float dt) {
  // Where everyone in the crowd stands, and whether it is a candidate: at rest, and the
  // last step left it exactly where it was.
  spots_.clear();
  size_t candidates = 0;
  for (NavMeshAgent* a : agents_) {
    const auto& s = a->state_;
    if (s.crowdIndex < 0) continue;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(s.crowdIndex);
    if (!ag->active) continue;
    Spot spot{a, ag->npos[0], ag->npos[1], ag->npos[2], ag->params.radius, ag->params.height,
              ag->params.maxSpeed * dt, false};
    spot.resting = s.still && ag->state == DT_CROWDAGENT_STATE_WALKING &&
                   ag->targetState == DT_CROWDAGENT_TARGET_NONE && dtVlenSqr(ag->vel) == 0 &&
                   dtVlenSqr(ag->dvel) == 0;
    candidates += spot.resting;
    spots_.push_back(spot);
  }
  if (candidates == 0) return;
  // A candidate takes part after all while anyone who may move this step could come near
  // enough to touch it. Candidates standing together (a queue) neither move nor touch, as
  // long as none of them takes part; one that does may be pushed, so its neighbours take
  // part too, and so on down the queue.
  auto touchable = [](const Spot& still, const Spot& moving) {
    const float dx = moving.x - still.x;
    const float dz = moving.z - still.z;
    const float reach = still.radius + moving.radius + kSettleClearance + 2.0f * moving.step;
    return dx * dx + dz * dz < reach * reach;
  };
  joining_.clear();
  for (size_t i = 0; i < spots_.size(); ++i) {
    if (!spots_[i].resting) continue;
    for (size_t j = 0; j < spots_.size(); ++j) {
      if (spots_[j].resting || !touchable(spots_[i], spots_[j])) continue;
      joining_.push_back(i);
      break;
    }
  }
  for (size_t i : joining_) spots_[i].resting = false;
  while (!joining_.empty()) {
    const Spot& moving = spots_[joining_.back()];
    joining_.pop_back();
    for (size_t i = 0; i < spots_.size(); ++i) {
      if (!spots_[i].resting || !touchable(spots_[i], moving)) continue;
      spots_[i].resting = false;
      joining_.push_back(i);
    }
  }
  for (const Spot& spot : spots_) {
    if (!spot.resting) continue;
    auto& s = spot.agent->state_;
    dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(s.crowdIndex);
    // The crowd's own neighbour test, which it skips for an agent sitting out.
    bool near = false;
    const float range = ag->params.collisionQueryRange;
    for (const Spot& other : spots_) {
      if (&other == &spot) continue;
      const float dx = other.x - spot.x;
      const float dz = other.z - spot.z;
      const bool overlapsInHeight = std::fabs(other.y - spot.y) < (spot.height + other.height) / 2;
      if (dx * dx + dz * dz <= range * range && overlapsInHeight) {
        near = true;
        break;
      }
    }
    ag->state = DT_CROWDAGENT_STATE_INVALID;
    s.settled = true;
    s.settledNeighbour = near;
  }
}

void NavSystem::sync(NavMeshAgent& agent) {
  auto& s = agent.state_;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(s.crowdIndex);
  // Whatever happens this frame, it takes part until settle() finds it at rest again.
  if (s.settled) ag->state = DT_CROWDAGENT_STATE_WALKING;
  s.settled = false;
  const bool walking = s.hasTarget && !s.arrived && !agent.isStopped;
  dtCrowdAgentParams params = paramsFor(agent, s.finalApproach, avoids(walking, s.sinceNeighbour),
                                        looksForShortcut(*ag, s.needsRequest));
  crowd_->crowd->updateAgentParameters(s.crowdIndex, &params);
  if (agent.updatePosition && s.written) {
    Vec3 now = agent.transform().position();
    if ((now - s.lastWritten).sqrLength() > 1e-10f) follow(agent, now);
    if (s.crowdIndex < 0) return;
  }
  if (agent.isStopped && !s.stoppedApplied) {
    holdWhereShown(agent);
    haltInCrowd(agent);
    s.stoppedApplied = true;
  } else if (!agent.isStopped && s.stoppedApplied) {
    s.stoppedApplied = false;
    if (s.hasTarget && !s.arrived) s.needsRequest = true;
  }
  if (s.needsRequest && s.hasTarget && !agent.isStopped) {
    if (s.targetRef == 0 && !resolveDestination(agent)) {
      s.hasTarget = s.pending = s.needsRequest = false;
      return;
    }
    const float p[3] = {s.destination.x, s.destination.y, s.destination.z};
    crowd_->crowd->requestMoveTarget(s.crowdIndex, s.targetRef, p);
    s.needsRequest = false;
    s.pending = true;
  }
}

void NavSystem::follow(NavMeshAgent& agent, Vec3 moved) {
  auto& s = agent.state_;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(s.crowdIndex);
  if (distance(moved, toVec(ag->npos)) > kSlideLimit) {
    // A jump (a teleport by game code): place the agent anew and plan from there.
    bool hadTarget = s.hasTarget && !s.arrived;
    if (!place(agent, moved)) {
      leaveCrowd(agent);
      return;
    }
    s.needsRequest = hadTarget;
    return;
  }
  // A nudge: slide along the surface and keep the planned path.
  s.position = s.shownFrom = s.shown = slide(agent, moved);
  s.still = false;
  writeObject(agent, s.position);
}

void NavSystem::readBack(NavMeshAgent& agent, float dt) {
  auto& s = agent.state_;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(s.crowdIndex);
  if (!ag || !ag->active) return;
  const Vec3 before = s.position;
  s.shownFrom = before;
  s.position = toVec(ag->npos);
  // The crowd's neighbours of this step decide next frame's avoidance.
  const bool neighbour = s.settled ? s.settledNeighbour : ag->nneis > 0;
  s.sinceNeighbour = neighbour ? 0 : s.sinceNeighbour + dt;
  s.still = s.position == before && dtVlenSqr(ag->vel) == 0;
  bool walking = s.hasTarget && !s.arrived && !agent.isStopped;
  if (walking && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    s.pending = false;
    bool partial = ag->partial || ag->corridor.getLastPoly() != s.targetRef;
    s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    s.remaining = cornersDistance(*ag);
    bool endInView = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    s.finalApproach = endInView && s.remaining < std::max(kFinalApproach, agent.radius * 4);
    // Another agent standing on the goal would keep this one pushing forever.
    bool crawling = distance(s.position, before) < 0.05f * agent.speed * dt;
    s.stalled = s.finalApproach && crawling ? s.stalled + dt : 0;
    const float stopAt = std::max(agent.stoppingDistance, kArrivalDistance);
    if ((endInView && s.remaining <= stopAt) || s.stalled > kStallSeconds) {
      // Closer than the arrival distance is there; short of a stopping distance is not.
      if (endInView && s.remaining < agent.stoppingDistance)
        stepBackTo(agent, before, agent.stoppingDistance);
      if (partial && !s.unreachableLogged) {
        log::warning(agentName(agent) + ": destination " + text::fromVec3(s.destination) +
                     " cannot be reached; stopped at the nearest reachable point.");
        s.unreachableLogged = true;
      }
      arrive(agent);
    }
  } else if (walking && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    if (!s.unreachableLogged)
      log::warning(agentName(agent) + ": no path to " + text::fromVec3(s.destination) + ".");
    s.unreachableLogged = true;
    s.status = NavPathStatus::Invalid;
    arrive(agent);
  } else if (walking) {
    s.pending = planning(*ag) || s.needsRequest;
  } else if (s.arrived) {
    s.remaining = distance(s.position, s.goal);
  }
  s.velocity = walking && !s.arrived ? toVec(ag->vel) : Vec3{};
  // An agent the step left at rest is shown where it stands: its last bit of way (slow, at
  // the end of a walk) is not played out after it has reported itself still.
  if (s.velocity == Vec3{}) s.shownFrom = s.position;
}

void NavSystem::stepBackTo(NavMeshAgent& agent, Vec3 before, float stopAt) {
  auto& s = agent.state_;
  // A step covers up to 12 cm at a walker's pace: one that went past the stopping distance
  // is walked back along itself, so a walker stops there, not somewhere in its last step.
  const float moved = distance(before, s.position);
  if (moved <= 0) return;
  const float back = std::min(stopAt - s.remaining, moved);
  s.position = slide(agent, lerp(s.position, before, back / moved));
  s.remaining += back;
}

void NavSystem::show(NavMeshAgent& agent, float along, float dt) {
  auto& s = agent.state_;
  s.shown = lerp(s.shownFrom, s.position, along);
  writeObject(agent, s.shown);
  Vec3 flat{s.velocity.x, 0, s.velocity.z};
  if (agent.updateRotation && flat.sqrLength() > 1e-4f) {
    Transform& t = agent.transform();
    t.setRotation(Quat::rotateTowards(t.rotation(), Quat::lookRotation(flat),
                                      std::max(0.0f, agent.angularSpeed) * dt));
  }
}

}  // namespace engine
