#include "app/autoplay/walker.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"

namespace app {

namespace {
// A corner this close is passed; closer than the stick's overshoot at walking speed.
constexpr float kCornerReached = 0.35f;
// Inside this distance the stick is eased off so the player does not orbit the goal.
constexpr float kSlowDown = 0.6f;
}  // namespace

Walker::Walker(engine::World& world) : world_(world) {}

float Walker::flatDistance(engine::Vec3 a, engine::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

void Walker::walkTo(engine::Vec3 goal, float radius) {
  // The same goal again (a pickup that is still there) keeps the path and the stuck clock.
  if (planned_ && flatDistance(goal, goal_) < 0.05f && std::fabs(radius - radius_) < 1e-4f) return;
  goal_ = goal;
  radius_ = radius;
  planned_ = false;
  corners_.clear();
  next_ = 0;
  detour_.reset();
  detours_ = 0;
}

void Walker::stop() {
  world_.input().setAxis("Horizontal", 0);
  world_.input().setAxis("Vertical", 0);
}

void Walker::plan(engine::Vec3 from) {
  planned_ = true;
  corners_.clear();
  next_ = 0;
  best_ = flatDistance(from, goal_);
  bestAt_ = world_.time().time;
  auto& nav = world_.system<engine::NavSystem>();
  if (nav.ensureMesh()) {
    engine::NavPath path = nav.mesh().findPath(from, goal_);
    corners_ = std::move(path.corners);
  }
  // The mesh ends short of a goal inside an obstacle (a table, a bike): the last leg is
  // walked straight, which is what touches it.
  corners_.push_back(goal_);
}

Walker::State Walker::step(const engine::GameObject& player) {
  const engine::Vec3 at = player.transform().position();
  if (!planned_) plan(at);
  const float left = flatDistance(at, goal_);
  if (left <= radius_) {
    stop();
    return State::Arrived;
  }
  const double now = world_.time().time;
  if (detour_) {
    if (flatDistance(at, *detour_) < kCornerReached) {
      // Aside now: the way from here is planned afresh.
      detour_.reset();
      plan(at);
    } else if (now - detourAt_ > kStuckSeconds) {
      stop();
      return State::Stuck;
    } else {
      push(player, *detour_, kSlowDown * 2);
      return State::Walking;
    }
  }
  if (left < best_ - kProgress) {
    best_ = left;
    bestAt_ = now;
  } else if (now - bestAt_ > kStuckSeconds) {
    const std::optional<engine::Vec3> aside =
        detours_ < kMaxDetours ? stepAside(at, corners_[next_]) : std::nullopt;
    if (!aside) {
      stop();
      return State::Stuck;
    }
    detour_ = aside;
    detourAt_ = now;
    bestAt_ = now;
    ++detours_;
    push(player, *detour_, kSlowDown * 2);
    return State::Walking;
  }
  while (next_ + 1 < corners_.size() && flatDistance(at, corners_[next_]) < kCornerReached) ++next_;
  const engine::Vec3 corner = corners_[next_];
  push(player, corner, next_ + 1 == corners_.size() ? left : kSlowDown * 2);
  return State::Walking;
}

std::optional<engine::Vec3> Walker::stepAside(engine::Vec3 at, engine::Vec3 ahead) const {
  float dx = ahead.x - at.x, dz = ahead.z - at.z;
  const float len = std::hypot(dx, dz);
  if (len < 1e-4f) return std::nullopt;
  dx /= len;
  dz /= len;
  auto& nav = world_.system<engine::NavSystem>();
  if (!nav.ensureMesh()) return std::nullopt;
  // Half a step back and a step to one side; the second step aside of a walk tries the
  // other side first, in case the first led nowhere.
  const float sides[2] = {detours_ % 2 == 0 ? 1.0f : -1.0f, detours_ % 2 == 0 ? -1.0f : 1.0f};
  for (float side : sides) {
    const engine::Vec3 p{at.x + side * dz * kDetourStep - dx * 0.5f, at.y, at.z - side * dx * kDetourStep - dz * 0.5f};
    const std::optional<engine::Vec3> onFloor = nav.mesh().closestPoint(p);
    if (onFloor && flatDistance(*onFloor, p) < 0.3f) return p;
  }
  return std::nullopt;
}

void Walker::push(const engine::GameObject& player, engine::Vec3 toward, float distance) {
  const engine::Vec3 at = player.transform().position();
  float dx = toward.x - at.x, dz = toward.z - at.z;
  const float len = std::hypot(dx, dz);
  if (len < 1e-4f) {
    stop();
    return;
  }
  dx /= len;
  dz /= len;
  const float strength = std::clamp(distance / kSlowDown, 0.3f, 1.0f);
  // The walker moves along the player's own right and forward, so the wanted direction is
  // split onto those; the player's heading never has to change.
  const engine::Vec3 right = player.transform().right();
  const engine::Vec3 forward = player.transform().forward();
  float h = dx * right.x + dz * right.z;
  float v = dx * forward.x + dz * forward.z;
  const float norm = std::max(1e-4f, std::hypot(h, v));
  world_.input().setAxis("Horizontal", h / norm * strength);
  world_.input().setAxis("Vertical", v / norm * strength);
}

}  // namespace app
