#pragma once
// How the navigation mesh is built: the size of the walker it is built for and the grain of
// the voxel grid Recast samples the scene with. Lengths in metres, angles in degrees.
namespace engine {

namespace scene {
class Fields;
}

struct NavSettings {
  // Clearance kept from walls and obstacles: the mesh edge lies this far from them.
  float agentRadius = 0.3f;
  // Headroom a walker needs; lower gaps (under a table) are not walkable.
  float agentHeight = 1.8f;
  // Highest step a walker goes up or down.
  float agentMaxClimb = 0.4f;
  // Steepest walkable slope.
  float agentMaxSlope = 45.0f;
  // Horizontal size of one voxel; smaller is finer and slower to build.
  float cellSize = 0.1f;
  // Vertical size of one voxel.
  float cellHeight = 0.05f;
  // Walkable islands smaller than this (square metres) are dropped, such as table tops.
  float minRegionArea = 1.0f;
  // Regions smaller than this (square metres) are merged into their neighbours.
  float mergeRegionArea = 4.0f;
  // Longest polygon edge along the mesh border; 0 means no limit.
  float maxEdgeLength = 12.0f;
  // How far a simplified border may stray from the voxel outline, in cells.
  float maxSimplificationError = 1.3f;
  // Spacing of height samples on the detail mesh, in cells; 0 turns detail sampling off.
  float detailSampleDistance = 6.0f;
  // Largest height error the detail mesh allows, in cells.
  float detailSampleMaxError = 1.0f;
  // Agents the crowd first makes room for. One more and the crowd is made anew at twice the
  // size, every agent placed again where it stands (walkers stop and set off afresh), so a
  // scene sizes it for the most walkers it holds at once; a frame costs more the larger it is.
  int crowdCapacity = 64;

  // The names a scene file's "navigation" settings block uses (the member names).
  void fields(scene::Fields& f);
};

}  // namespace engine
