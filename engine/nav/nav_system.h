#pragma once
// The navigation service of a scene: owns the navigation mesh and the crowd that moves every
// enabled NavMeshAgent after the per-frame handlers (frame step 4). Obtained with
// world.system<NavSystem>(); gone with the scene.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_settings.h"

namespace engine {

class NavMeshAgent;

class NavSystem : public System {
 public:
  // Created by world.system<NavSystem>().
  explicit NavSystem(World& world);
  // Agents still enabled are let go (they read as off the mesh).
  ~NavSystem() override;

  // Settings for the next build (the mesh built from the scene uses them too).
  void setSettings(const NavSettings& settings) { settings_ = settings; }
  // The settings of the next build (after a scene build, those it used).
  const NavSettings& settings() const { return settings_; }
  // Replaces the mesh with one built from this geometry; agents are placed on it again and
  // keep their destinations. False (and one error line) when the build fails.
  bool build(const NavGeometry& geometry);
  // Builds from the scene's navigation geometry.
  bool buildFromScene();
  // Builds from the scene the first time anything needs the mesh; true when a mesh exists.
  bool ensureMesh();
  // The current mesh (empty before a build).
  const NavMesh& mesh() const { return mesh_; }
  // Agents currently enabled, in the order they were enabled.
  size_t agentCount() const { return agents_.size(); }
  // The crowd steps at this fixed rate, whatever the frame rate: walking plays the same at
  // 30 and at 60 frames a second, and at 60 the crowd's work is done every third frame.
  // Between steps each object is shown on its way from the position before the last step
  // to the one after it, so it moves every frame, a step behind the crowd (50 ms, 12.5 cm
  // at a shopper's 2.5 m/s).
  static constexpr float kCrowdStep = 1.0f / 20.0f;
  // Crowd steps taken so far.
  long crowdSteps() const { return crowdSteps_; }

  // Frame step 4: agents plan, steer and move their objects.
  void afterUpdate(float dt) override;

  // --- used by NavMeshAgent ---
  // An agent was enabled; it joins the crowd as soon as a mesh exists under it.
  void addAgent(NavMeshAgent& agent);
  // An agent was disabled or removed.
  void removeAgent(NavMeshAgent& agent);
  // NavMeshAgent::SetDestination.
  bool setDestination(NavMeshAgent& agent, Vec3 target);
  // NavMeshAgent::ResetPath.
  void resetPath(NavMeshAgent& agent);
  // NavMeshAgent::Warp.
  bool warp(NavMeshAgent& agent, Vec3 position);

 private:
  // The Detour crowd and its capacity.
  struct Crowd;
  // Puts the agent into the crowd at the mesh point nearest `position`; warns once if none.
  bool place(NavMeshAgent& agent, Vec3 position);
  // Finds the mesh polygon and point for the agent's requested destination.
  bool resolveDestination(NavMeshAgent& agent);
  // Before the crowd steps: designer fields, moves by code, stop and resume, new requests.
  void sync(NavMeshAgent& agent);
  // The object was moved by code: slide the agent there, or place it anew after a jump.
  void follow(NavMeshAgent& agent, Vec3 moved);
  // Before the crowd steps: agents at rest with nobody near enough to touch them sit the
  // step out (the crowd would only confirm where they stand, at the price of a walker).
  void settle(float dt);
  // One fixed step of the crowd: who sits it out, the crowd's own step, what it found.
  void step(float dt);
  // After the crowd steps: position, velocity, path state, arrival.
  void readBack(NavMeshAgent& agent, float dt);
  // An arriving agent that stepped past its stopping distance goes back along its step to it.
  void stepBackToStoppingDistance(NavMeshAgent& agent, Vec3 before);
  // Every frame: the object shown `along` (0 to 1) its way through the crowd's last step,
  // and turned toward its motion.
  void show(NavMeshAgent& agent, float along, float dt);
  // The agent is there (or as near as it gets): it halts and keeps its destination.
  void arrive(NavMeshAgent& agent);
  // Slides the agent in the crowd along the mesh toward `to`, keeping its path; where it got.
  Vec3 slide(NavMeshAgent& agent, Vec3 to);
  // Moves the agent in the crowd back to where its object is shown (the crowd runs ahead).
  void holdWhereShown(NavMeshAgent& agent);
  // Drops the crowd's move target and zeroes the agent's velocity.
  void haltInCrowd(NavMeshAgent& agent);
  // Takes the agent out of the crowd, keeping its request for when it is placed again.
  void leaveCrowd(NavMeshAgent& agent);
  // A fresh crowd on the current mesh.
  void makeCrowd(int capacity);
  // Moves the object (unless updatePosition is off) and remembers where it was put.
  void writeObject(NavMeshAgent& agent, Vec3 position);

  // Settings for the next build.
  NavSettings settings_;
  // The current mesh.
  NavMesh mesh_;
  // The crowd on the current mesh; null until a build succeeds.
  std::unique_ptr<Crowd> crowd_;
  // Enabled agents, in the order they were enabled.
  std::vector<NavMeshAgent*> agents_;
  // settle()'s working lists: everyone in the crowd as it stands before the step, and
  // those found to take part whose resting neighbours are still to be looked at.
  struct Spot {
    NavMeshAgent* agent;
    float x, y, z;
    float radius, height;
    // The most it may walk this step.
    float step;
    // Sits the step out (so far).
    bool resting;
  };
  std::vector<Spot> spots_;
  std::vector<size_t> joining_;
  // A build was tried (so a scene without geometry is not rebuilt every frame).
  bool attempted_ = false;
  // Frame time not yet stepped by the crowd.
  float sinceStep_ = 0;
  long crowdSteps_ = 0;
};

}  // namespace engine
