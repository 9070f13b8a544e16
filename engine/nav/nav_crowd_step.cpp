// The navigation frame: every agent's fields and requests handed to the crowd, the crowd
// stepped at its fixed rate, and the objects shown on their way between its steps.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/nav/nav_crowd_internal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"

namespace engine {

using nav_detail::agentName;
using nav_detail::avoids;
using nav_detail::paramsFor;
using nav_detail::toVec;

namespace {

// Detour slows an agent smoothly toward its goal and would take long to cover the last
// centimetres; closer than this counts as there.
constexpr float kArrivalDistance = 0.05f;
// From this far out an agent walks straight to its goal without avoidance.
constexpr float kFinalApproach = 1.0f;
// An agent on its last stretch that has not got on for this long has arrived as near as it
// can get.
constexpr float kStallSeconds = 1.0f;
// Moves by code longer than this re-place the agent instead of sliding it along the mesh.
constexpr float kSlideLimit = 0.75f;
// An agent at rest sits out the crowd's step while no agent that may move is nearer than
// their two radii and this (plus twice what the other may cover in the step): only a touch
// could move it, and none can come before it takes part again.
constexpr float kSettleClearance = 1.0f;
// Frame times add up to a step with rounding to spare or short: this much short counts.
constexpr float kCrowdStepSlack = 1e-5f;
// A long frame (a stall) catches up this many steps at most; the rest of the time is dropped.
constexpr int kMaxCrowdSteps = 3;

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
    if (!s.settled) continue;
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
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(s.crowdIndex);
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
      if (endInView && s.remaining < agent.stoppingDistance) stepBackToStoppingDistance(agent, before);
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

void NavSystem::stepBackToStoppingDistance(NavMeshAgent& agent, Vec3 before) {
  auto& s = agent.state_;
  // A step covers up to 17.5 cm at a walker's 3.5 m/s: one that went past the stopping distance
  // is walked back along itself, so a walker stops there, not somewhere in its last step.
  const float moved = distance(before, s.position);
  if (moved <= 0) return;
  const float back = std::min(agent.stoppingDistance - s.remaining, moved);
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
