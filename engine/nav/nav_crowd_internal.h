#pragma once
// The Detour side of the navigation room, shared by its .cpp files: the crowd the NavSystem
// owns and the helpers that turn an agent's fields into the crowd's parameters. Private to
// engine/nav, so Detour's headers never reach game code or other rooms.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"

namespace engine {

struct NavSystem::Crowd {
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  ~Crowd() { dtFreeCrowd(crowd); }
};

namespace nav_detail {

// Avoidance for walkers at shopping pace (2 to 3 m/s). Another shopper is seen within the
// crowd's query range (8 radii, about 2.8 m: a second and more of walking toward each
// other). With nobody there, sampling velocities only shies from the mesh edge, which the
// corridor keeps the walker on anyway, so it is left out. A walker keeps avoiding a moment
// after its last neighbour left, so one passing at the edge of the range does not switch it
// on and off frame by frame.
constexpr float kQueryRangeRadii = 8.0f;
constexpr float kAvoidLingerSeconds = 0.5f;

inline Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

inline std::string agentName(const NavMeshAgent& agent) {
  return "NavMeshAgent on '" + agent.gameObject().path() + "'";
}

// `shortcuts`: the crowd looks past the next corner for a straight way to the one after.
inline dtCrowdAgentParams paramsFor(const NavMeshAgent& a, bool finalApproach, bool avoid,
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

// Whether an agent samples velocities around its neighbours this frame. One at rest
// (arrived, stopped, no destination) has its wish speed at zero, where sampling can only give
// zero, so it never does; a walker does while a neighbour is near.
inline bool avoids(bool walking, float sinceNeighbour) {
  return walking && sinceNeighbour < kAvoidLingerSeconds;
}

}  // namespace nav_detail
}  // namespace engine
