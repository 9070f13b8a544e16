/*
 * Turns triangles and boxes into one packed Detour tile with Recast. The input is checked and
 * converted to cell units, then drawn into a voxel grid, where surfaces an agent cannot use lose
 * their walkable mark. What is left is shrunk by the agent radius, split into regions, outlined,
 * cut into polygons and given height detail. Each stage reads the result of an earlier one, so
 * their order is fixed. The first failure ends the build with a text in the tile's error field,
 * which is how the caller recognises it.
 */
#include "engine/nav/nav_mesh_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine::navbuild {
namespace {

// Detour's default query filter skips polygons without a flag bit, so walkable ones must carry at
// least one.
constexpr unsigned short kWalkableFlag = 1;
// Larger grids take seconds to build and hundreds of megabytes: a wrong unit, not a shop.
constexpr long long kMaxCells = 4096LL * 4096LL;

// Keeps Recast's last error so a failed build can say why.
class BuildContext : public rcContext {
 public:
  // Logging has to be on for doLog to be called; the timers are not used.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // A later error overwrites an earlier one. The length is kept at 0 or above because a negative
    // one would become a huge size_t.
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
  }
};

// These deleters let every early return in buildTile release the Recast objects made so far.
struct FreeHeightfield { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct FreeCompact { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct FreeContours { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct FreePolyMesh { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct FreeDetail { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Moves the caller's tile out, so the caller must return at once and not use it again. Recast's
// own message, if there was one, follows in brackets.
TileData fail(TileData& out, const std::string& why, const BuildContext& ctx) {
  out.error = ctx.lastError.empty() ? why : why + " (" + ctx.lastError + ")";
  return std::move(out);
}

bool settingsValid(const NavSettings& s) {
  // Comparisons with NaN are false, so a NaN here is refused too. The cell sizes are divided by
  // later and must be above zero; the sum is finite only if each of its terms is.
  return s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.agentRadius >= 0 &&
         s.agentMaxClimb >= 0 && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90 &&
         std::isfinite(s.cellSize + s.cellHeight + s.agentHeight + s.agentRadius + s.agentMaxClimb);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const NavGeometry& g) {
  // Checks just the vertices that triangles use, the same ones that bounds() measures.
  for (int i : g.indices)
    if (!finite(g.vertices[static_cast<size_t>(i)])) return false;
  for (const NavBox& b : g.boxes)
    if (!finite(b.center) || !finite(b.halfExtents) ||
        !std::isfinite(b.rotation.x + b.rotation.y + b.rotation.z + b.rotation.w))
      return false;
  return true;
}

// Fills every grid column a box covers from its bottom to its top, so the floor under a
// table or inside a thick wall is solid rather than an enclosed walkable pocket.
// A column's top is walkable when the face it leaves the box through is flat enough.
bool rasteriseBox(BuildContext& ctx, rcHeightfield& hf, const NavBox& box, float minUpright,
                  int mergeThreshold) {
  // World directions of the box's axes, in the order topAxis counts them: 0 x, 1 y, 2 z.
  const Vec3 axes[3] = {box.rotation * Vec3::right(), box.rotation * Vec3::up(),
                        box.rotation * Vec3::forward()};
  Vec3 lo, hi;
  NavGeometry single;
  // A geometry holding just this box yields its world bounds with the rotation included, which
  // limits the columns to visit.
  single.boxes.push_back(box);
  single.bounds(lo, hi);
  const float cs = hf.cs, ch = hf.ch;
  // Clamped to the grid. In a heightfield, width counts cells along x and height counts cells
  // along z.
  int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
  int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
  int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / cs)));
  int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / cs)));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // Each column is tested at its centre: with cells of 0.2, column 3 is sampled 0.7 from the
      // grid's edge.
      float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
      float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
      float bottom, top;
      int topAxis;
      if (!verticalSpan(box, cx, cz, bottom, top, topAxis)) continue;
      // The dot product is the cosine of the face's tilt; its sign does not matter. With a limit
      // of 45 degrees minUpright is about 0.707, so a face tilted by 30 degrees (0.866) passes.
      bool flat = std::fabs(dot(axes[topAxis], Vec3::up())) >= minUpright;
      unsigned char area = box.walkable && flat ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // Rounds outward to whole cells: with a cell height of 0.2, a stretch from 0.5 to 0.9 above
      // the grid's base fills cells 2 to 5.
      float fmin = std::floor((bottom - hf.bmin[1]) / ch);
      float fmax = std::ceil((top - hf.bmin[1]) / ch);
      fmin = std::clamp(fmin, 0.0f, static_cast<float>(RC_SPAN_MAX_HEIGHT));
      // The lower limit keeps the span at least one cell tall even if both ends round to the same
      // cell.
      fmax = std::clamp(fmax, fmin + 1, static_cast<float>(RC_SPAN_MAX_HEIGHT));
      if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(fmin),
                     static_cast<unsigned short>(fmax), area, mergeThreshold))
        return false;
    }
  return true;
}

}  // namespace

TileData buildTile(const NavGeometry& geometry, const NavSettings& s) {
  TileData out;
  BuildContext ctx;
  if (!settingsValid(s)) return fail(out, "the settings are out of range", ctx);
  Vec3 lo, hi;
  if (!geometry.bounds(lo, hi)) return fail(out, "there is no geometry to build from", ctx);
  // Must come before the grid is sized: a NaN or infinite size has no defined conversion to a
  // whole number of cells.
  if (!finite(geometry)) return fail(out, "the geometry holds a coordinate that is not a number", ctx);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent errs on the strict side.
  // With a cell height of 0.25, a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // Areas are divided by the area of one cell: 2 square units with cells of 0.5 make 8 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The setting counts cells. Below 0.9 it becomes 0, which switches the height sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  // One cell of margin keeps geometry on the bounds inside the grid. Vertically the grid
  // starts just under one cell below the lowest point, so a surface a whole number of cells
  // above it is voxelised at its own height rather than one cell higher.
  const float pad = s.cellSize;
  // With a cell height of 0.2 and the lowest point at 0, the grid starts at -0.198. A surface at
  // 0.4 is then 2.99 cells up and rounds to 3, where exactly 3 could slip to 4 through float
  // error.
  cfg.bmin[0] = lo.x - pad; cfg.bmin[1] = lo.y - s.cellHeight * 0.99f; cfg.bmin[2] = lo.z - pad;
  cfg.bmax[0] = hi.x + pad; cfg.bmax[1] = hi.y + s.agentHeight; cfg.bmax[2] = hi.z + pad;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied in 64 bits, since the product of two large ints could overflow. A square of 1000
  // units with cells of 0.2 needs about 25 million cells and is refused.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells ||
      (hi.y - lo.y) / s.cellHeight > RC_SPAN_MAX_HEIGHT)
    return fail(out, "the geometry is too large for the cell size", ctx);

  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch))
    return fail(out, "could not create the voxel grid", ctx);

  // Walkable surfaces go in first: where spans merge Recast keeps the walkable mark of a
  // top that lines up, so an obstacle added before a floor would get a walkable top.
  const int triCount = static_cast<int>(geometry.indices.size() / 3);
  if (triCount > 0) {
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    // Unused vertices are copied as well, so the triangle indices stay valid.
    for (Vec3 v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Recast only marks the triangles that are flat enough and leaves the others alone, so all
    // must start as not walkable.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    const int vertCount = static_cast<int>(geometry.vertices.size());
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount,
                            geometry.indices.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, geometry.indices.data(),
                              areas.data(), triCount, *solid, cfg.walkableClimb))
      return fail(out, "could not rasterise the triangles", ctx);
  }
  const float minUpright = std::cos(s.agentMaxSlope * kDeg2Rad);
  for (bool obstaclePass : {false, true})
    for (const NavBox& box : geometry.boxes) {
      // The first pass skips obstacles and the second skips walkable boxes.
      if (box.walkable == obstaclePass) continue;
      if (!rasteriseBox(ctx, *solid, box, minUpright, cfg.walkableClimb))
        return fail(out, "could not rasterise a box", ctx);
    }

  // Lets agents step onto low obstacles within climbing height. The next two filters then remove
  // ledges and places with too little headroom, also among the spans admitted here.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail(out, "could not compact the voxel grid", ctx);
  // The compact grid holds its own data, so the larger voxel grid can be released before the
  // remaining stages.
  solid.reset();
  // Pulls the walkable area back from walls and edges, so an agent's centre can stand anywhere on
  // the mesh with its body clear.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail(out, "could not keep the agent radius clear", ctx);
  // The region split below reads this distance field and cannot run without it. Its border size is
  // 0 because this single tile has no neighbours.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail(out, "could not build the distance field", ctx);
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail(out, "could not split the walkable area into regions", ctx);

  std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail(out, "could not trace the region outlines", ctx);
  std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail(out, "could not build the polygons", ctx);
  std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return fail(out, "could not build the height detail", ctx);
  // Recast can succeed with no polygons at all, so this case is tested separately and gets a clear
  // message.
  if (pmesh->npolys == 0) return fail(out, "no walkable area is left", ctx);
  // Polygons store vertex indices in 16 bits, and 0xffff marks an unused corner.
  if (pmesh->nverts >= 0xffff) return fail(out, "the mesh has too many vertices", ctx);

  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // The parameters only borrow the arrays of pmesh and dmesh, so both must live until
  // dtCreateNavMeshData has packed them.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // Detour allocates the data. On success it belongs to the caller, who must release it with
  // dtFree or hand it to a mesh that does.
  if (!dtCreateNavMeshData(&params, &out.data, &out.size))
    return fail(out, "could not pack the mesh for Detour", ctx);
  // These are the grid's bounds, so they include the margin around the geometry.
  std::copy(pmesh->bmin, pmesh->bmin + 3, out.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, out.bmax);
  return out;
}

}  // namespace engine::navbuild
