#pragma once
// The Recast half of a mesh build: geometry in, Detour tile data out. Kept apart from the
// queries so each file holds one library's side.
#include <string>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_settings.h"

namespace engine::navbuild {

// Tile data ready for dtNavMesh::init (allocated with dtAlloc), or the reason it failed.
struct TileData {
  // Owned by the caller once returned; released with dtFree when unused.
  unsigned char* data = nullptr;
  // Bytes in `data`.
  int size = 0;
  // Why the build failed; empty on success.
  std::string error;
  // World bounds of the grid the mesh was built on.
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
};

// Runs Recast over the geometry.
TileData buildTile(const NavGeometry& geometry, const NavSettings& settings);

}  // namespace engine::navbuild
