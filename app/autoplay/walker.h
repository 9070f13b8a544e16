#pragma once
// Walking the player to a point the way a thumb on the stick would: a path over the
// navigation mesh, then the stick pushed toward the next corner in the player's own frame.
// The mesh does not know what stands on it (a parked bike, a crowd of shoppers): a walk
// that stops getting closer first steps aside and tries again before it counts as stuck.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace app {

class Walker {
 public:
  // How one frame of walking went.
  enum class State { Walking, Arrived, Stuck };

  // Seconds without getting closer to the goal before the walk counts as stuck.
  static constexpr double kStuckSeconds = 2.5;
  // Getting this much closer counts as progress.
  static constexpr float kProgress = 0.25f;
  // Steps aside one walk may take before it counts as stuck.
  static constexpr int kMaxDetours = 2;
  // How far one step aside goes.
  static constexpr float kDetourStep = 2.0f;

  // Walks in `world`; reads and writes only its input axes.
  explicit Walker(engine::World& world);

  // Heads for `goal` (a point inside an obstacle is walked into); arrived within `radius`.
  void walkTo(engine::Vec3 goal, float radius);
  // Forgets the path and the progress made, so the next step plans afresh.
  void reset() { planned_ = false; }
  // Lets go of the stick.
  void stop();
  // Pushes the stick toward the goal for this frame; `player` is the walking object.
  State step(const engine::GameObject& player);
  // The point being walked to.
  engine::Vec3 goal() const { return goal_; }
  // Horizontal distance between two points.
  static float flatDistance(engine::Vec3 a, engine::Vec3 b);

 private:
  void plan(engine::Vec3 from);
  void push(const engine::GameObject& player, engine::Vec3 toward, float distance);
  // A point beside the way ahead that lies on the walkable floor; none when neither side is.
  std::optional<engine::Vec3> stepAside(engine::Vec3 at, engine::Vec3 ahead) const;

  engine::World& world_;
  engine::Vec3 goal_{};
  float radius_ = 0.5f;
  bool planned_ = false;
  std::vector<engine::Vec3> corners_;
  size_t next_ = 0;
  float best_ = 0;
  double bestAt_ = 0;
  std::optional<engine::Vec3> detour_;
  double detourAt_ = 0;
  int detours_ = 0;
};

}  // namespace app
