/*
 * Owns a Detour mesh with its query object, builds the pair from geometry and answers
 * nearest-point and path questions. A build packs the geometry into one tile, loads it into a new
 * mesh and replaces the old pair only at the end. Queries first snap points to polygons; a path
 * then becomes a chain of polygons, which is pulled straight into corners. Without a mesh they
 * return empty results.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_build.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 4096;
// Caps both the polygon chain and the corners of a path. A longer chain is cut off at its far end,
// so the path comes back incomplete.
constexpr int kMaxPathPolys = 512;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float NavPath::length() const {
  float sum = 0;
  // Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7; fewer than two corners give 0.
  for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
  return sum;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() { clear(); }

// The member defaults leave both pointers null, so the clear() inside the assignment has nothing
// to free.
NavMesh::NavMesh(NavMesh&& other) noexcept { *this = std::move(other); }

NavMesh& NavMesh::operator=(NavMesh&& other) noexcept {
  if (this == &other) return *this;
  clear();
  settings_ = other.settings_;
  mesh_ = std::exchange(other.mesh_, nullptr);
  query_ = std::exchange(other.query_, nullptr);
  boundsMin_ = other.boundsMin_;
  boundsMax_ = other.boundsMax_;
  // The pointers were already taken, so this frees nothing and only resets the other mesh's
  // bounds.
  other.clear();
  return *this;
}

void NavMesh::clear() {
  // Both free functions accept null, so clearing twice is harmless. The query works on the mesh
  // and therefore goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  boundsMin_ = boundsMax_ = Vec3{};
}

bool NavMesh::build(std::span<const Vec3> vertices, std::span<const int> indices,
                    const NavSettings& settings) {
  NavGeometry geometry;
  if (!geometry.addTriangles(vertices, indices))
    log::warning("Navigation mesh: triangles with an index outside the vertex list were skipped.");
  return build(geometry, settings);
}

bool NavMesh::build(const NavGeometry& geometry, const NavSettings& settings) {
  // Built aside and swapped in only when complete, so a failed rebuild keeps the old mesh.
  navbuild::TileData tile = navbuild::buildTile(geometry, settings);
  if (!tile.error.empty()) {
    log::error("Navigation mesh build failed: " + tile.error + ".");
    return false;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  const char* problem = nullptr;
  if (!mesh || !query) {
    problem = "out of memory";
    dtFree(tile.data);
  } else if (dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
    // A refused tile stays ours to free.
    problem = "Detour refused the mesh data";
    dtFree(tile.data);
  } else if (dtStatusFailed(query->init(mesh, kQueryNodes))) {
    // The mesh took ownership of the tile with DT_TILE_FREE_DATA, so freeing the mesh below
    // releases the data; a dtFree here would free it twice.
    problem = "could not prepare the path search";
  }
  if (problem) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    log::error(std::string("Navigation mesh build failed: ") + problem + ".");
    return false;
  }
  clear();
  mesh_ = mesh;
  query_ = query;
  settings_ = settings;
  boundsMin_ = toVec(tile.bmin);
  boundsMax_ = toVec(tile.bmax);
  return true;
}

bool NavMesh::ready() const { return polygonCount() > 0; }

int NavMesh::polygonCount() const {
  if (!mesh_) return 0;
  // The pointer to const matters: Detour's non-const getTile overload is private.
  const dtNavMesh* m = mesh_;
  int total = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) total += t->header->polyCount;
  }
  return total;
}

Vec3 NavMesh::wholeMeshExtents() const {
  // From anywhere inside or beside the bounds the box reaches every polygon.
  Vec3 size = boundsMax_ - boundsMin_;
  // A mesh of 20 by 3 by 12 gives 20 * 2 + 10 = 50. The added 10 keeps the box from shrinking to
  // nothing around a tiny mesh.
  float reach = std::max({size.x, size.y, size.z}) * 2 + 10;
  return {reach, reach, reach};
}

uint32_t NavMesh::nearestPolygon(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const {
  static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon refs are kept as 32 bits");
  if (!query_) return 0;
  // The default filter passes polygons that have a flag bit set, which the build gives to walkable
  // ones.
  dtQueryFilter filter;
  const float center[3] = {point.x, point.y, point.z};
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding no polygon in the box is not a failure to Detour, so the zero reference needs its own
  // test. onMesh is then left untouched.
  if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter, &ref, nearest)) || ref == 0)
    return 0;
  onMesh = toVec(nearest);
  return ref;
}

std::optional<Vec3> NavMesh::closestPoint(Vec3 point, Vec3 halfExtents) const {
  Vec3 onMesh;
  if (!nearestPolygon(point, halfExtents, onMesh)) return std::nullopt;
  return onMesh;
}

std::optional<Vec3> NavMesh::closestPoint(Vec3 point) const {
  return closestPoint(point, wholeMeshExtents());
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to) const {
  NavPath path;
  if (!query_) return path;
  dtQueryFilter filter;
  const Vec3 ext = wholeMeshExtents();
  const float e[3] = {ext.x, ext.y, ext.z};
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  // The status can be ignored because both references start at 0 and stay 0 when nothing is found.
  query_->findNearestPoly(a, e, &filter, &startRef, start);
  query_->findNearestPoly(b, e, &filter, &endRef, end);
  if (!startRef || !endRef) return path;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  dtStatus st = query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(st) || polyCount == 0) return path;
  path.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  float goal[3] = {end[0], end[1], end[2]};
  // The chain stops short of the goal's polygon, so the goal moves to the point of the last
  // polygon closest to it.
  if (polys[polyCount - 1] != endRef) query_->closestPointOnPoly(polys[polyCount - 1], end, goal, nullptr);

  float corners[kMaxPathPolys * 3];
  int cornerCount = 0;
  query_->findStraightPath(start, goal, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                           kMaxPathPolys);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(toVec(&corners[i * 3]));
  return path;
}

}  // namespace engine
