#pragma once
// The navigation mesh: walkable polygons built with Recast from a scene's static geometry,
// and the queries agents and game code ask of it (nearest point, path).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_settings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A path over the mesh as its turning points, start and end included.
struct NavPath {
  // Turning points from start to end.
  std::vector<Vec3> corners;
  // False when the goal cannot be reached and the path ends at the nearest reachable point.
  bool complete = false;
  // Sum of the legs between corners.
  float length() const;
};

// One built navigation mesh; empty until a build succeeds.
class NavMesh {
 public:
  // An empty mesh.
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  // Takes over another mesh, which is left empty.
  NavMesh(NavMesh&& other) noexcept;
  NavMesh& operator=(NavMesh&& other) noexcept;

  // Builds from geometry, replacing the current mesh. On failure the current mesh stays,
  // one error line is logged and false is returned.
  bool build(const NavGeometry& geometry, const NavSettings& settings);
  // Builds from a triangle soup (three indices a triangle), walkable where flat enough.
  bool build(std::span<const Vec3> vertices, std::span<const int> indices,
             const NavSettings& settings);
  // Drops the mesh.
  void clear();
  // A mesh is built and has at least one polygon.
  bool ready() const;
  // Number of walkable polygons.
  int polygonCount() const;
  // The settings of the last build.
  const NavSettings& settings() const { return settings_; }
  // World bounds of the built mesh (zero when empty): lowest corner.
  Vec3 boundsMin() const { return boundsMin_; }
  // Highest corner.
  Vec3 boundsMax() const { return boundsMax_; }

  // The nearest point on the mesh within a box of these half extents around `point`.
  std::optional<Vec3> closestPoint(Vec3 point, Vec3 halfExtents) const;
  // The nearest point anywhere on the mesh.
  std::optional<Vec3> closestPoint(Vec3 point) const;
  // The shortest path from the mesh point nearest `from` toward the one nearest `to`;
  // no corners when either end is off the mesh entirely.
  NavPath findPath(Vec3 from, Vec3 to) const;

  // For the navigation room only: the Detour objects behind this mesh (null when empty).
  dtNavMesh* detourMesh() const { return mesh_; }
  // The query object over it.
  dtNavMeshQuery* detourQuery() const { return query_; }
  // Half extents that cover the whole mesh, for "nearest point anywhere" queries.
  Vec3 wholeMeshExtents() const;
  // The Detour reference of the polygon nearest `point` within the half extents (0 when
  // none), and the nearest point on it.
  uint32_t nearestPolygon(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const;

 private:
  // Settings of the last successful build.
  NavSettings settings_;
  // Owned Detour mesh and query; both null when empty.
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  // World bounds of the mesh.
  Vec3 boundsMin_, boundsMax_;
};

}  // namespace engine
