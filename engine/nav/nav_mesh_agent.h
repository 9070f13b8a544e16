#pragma once
// A walker on the navigation mesh: given a destination it finds a path and moves its object
// along it each frame, steering around other agents (Detour's crowd underneath).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class NavSystem;

// How much of the way to the destination the current path covers.
enum class NavPathStatus {
  // The path reaches the destination.
  Complete,
  // The destination cannot be reached; the path ends at the nearest reachable point.
  Partial,
  // There is no path (no destination, or the agent is off the mesh).
  Invalid,
};

// The navigation agent component. Designer fields are read every frame, so changing one
// takes effect on the next frame.
class NavMeshAgent final : public Behaviour<NavMeshAgent> {
 public:
  // Top speed, metres per second.
  float speed = 3.5f;
  // How fast the agent gains and loses speed, metres per second squared.
  float acceleration = 8.0f;
  // How fast the agent turns its object toward its motion, degrees per second.
  float angularSpeed = 120.0f;
  // The agent stops when its remaining path is this short.
  float stoppingDistance = 0.0f;
  // The agent's body width, for keeping clear of other agents.
  float radius = 0.3f;
  // The agent's body height.
  float height = 1.8f;
  // 0 to 99; lower numbers give way less to other agents.
  int priority = 50;
  // Whether the agent moves its object; off, it only simulates (see nextPosition).
  bool updatePosition = true;
  // Whether the agent turns its object's yaw toward its motion.
  bool updateRotation = true;
  // True halts the agent where it is; false resumes toward the same destination.
  bool isStopped = false;

  // Sets the destination; a point off the mesh is replaced by the nearest point on it. False
  // (and one warning) when no mesh lies anywhere near.
  bool SetDestination(Vec3 target);
  // Forgets the destination; the agent halts.
  void ResetPath();
  // Moves the agent and its object to the mesh point nearest `position`, keeping its
  // destination. False (and one warning) when no mesh is near.
  bool Warp(Vec3 position);

  // The destination as placed on the mesh (the requested point until it could be placed).
  Vec3 destination() const { return state_.destination; }
  // Current velocity; zero when arrived, stopped or without a path.
  Vec3 velocity() const { return state_.velocity; }
  // Length of the rest of the path (an estimate while the path is still being planned).
  float remainingDistance() const { return state_.remaining; }
  // A destination is set and a path toward it exists or is being planned.
  bool hasPath() const { return state_.hasTarget; }
  // A destination was set and its path is not planned yet.
  bool pathPending() const { return state_.pending; }
  // Whether the current path reaches the destination.
  NavPathStatus pathStatus() const { return state_.status; }
  // The agent stands on the navigation mesh.
  bool isOnNavMesh() const { return state_.crowdIndex >= 0; }
  // The simulated position: where the crowd has the agent. The object is shown on its way
  // there, up to one crowd step behind it (and not at all when updatePosition is off).
  Vec3 nextPosition() const { return state_.position; }

  // Joins the scene's crowd.
  void onEnable() override;
  // Leaves the crowd; the destination is kept for when the agent is enabled again.
  void onDisable() override;

 private:
  friend class NavSystem;
  // Working state; a copy (a spawned template) starts fresh.
  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }

    // Slot in the crowd, -1 when not in it.
    int crowdIndex = -1;
    // Enabled and known to the NavSystem.
    bool registered = false;
    // A destination is set (and was placed on the mesh).
    bool hasTarget = false;
    // The path to it is not planned yet.
    bool pending = false;
    // The crowd still has to be told the destination.
    bool needsRequest = false;
    // Came to rest at (or as near as it gets to) the destination.
    bool arrived = false;
    // The isStopped value last applied to the crowd.
    bool stoppedApplied = false;
    // The unreachable warning of this request was written.
    bool unreachableLogged = false;
    // The off-the-mesh warning was written since the agent last stood on the mesh.
    bool offMeshLogged = false;
    // The agent has moved its object at least once (lastWritten is valid).
    bool written = false;
    // Walking the last stretch straight, without avoidance.
    bool finalApproach = false;
    // Any destination was ever asked for.
    bool anyRequest = false;
    // The last destination asked for was accepted.
    bool requestOk = false;
    // The destination as asked for.
    Vec3 requested;
    // The destination as placed on the mesh.
    Vec3 destination;
    // Where the path ended when the agent arrived.
    Vec3 goal;
    // Detour polygon of the destination.
    uint32_t targetRef = 0;
    // Velocity as reported.
    Vec3 velocity;
    // The simulated position.
    Vec3 position;
    // The simulated position before the crowd's last step: the object is shown on its way
    // from there to `position` until the next step.
    Vec3 shownFrom;
    // Where the object was last shown on that way.
    Vec3 shown;
    // Where the agent last put its object, to notice moves by code.
    Vec3 lastWritten;
    // Remaining path length as reported.
    float remaining = 0;
    // Seconds spent barely moving on the last stretch.
    float stalled = 0;
    // Path status as reported.
    NavPathStatus status = NavPathStatus::Invalid;
    // Seconds since the crowd last found another agent within this one's query range.
    float sinceNeighbour = 0;
    // At rest, and the last crowd step left it exactly where it was.
    bool still = false;
    // Sitting out this crowd step (see NavSystem::settle).
    bool settled = false;
    // While settled: another agent is within the query range (the crowd does not look).
    bool settledNeighbour = false;
  };
  State state_;
};

}  // namespace engine
