// Building the navigation mesh: walkable floors, obstacles cut out with clearance, and
// builds that fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace {

using engine::NavGeometry;
using engine::NavMesh;
using engine::NavSettings;
using engine::Quat;
using engine::Vec3;

// A flat square floor of triangles at y = 0, `half` metres from the centre to each edge.
NavGeometry quadFloor(float half) {
  NavGeometry g;
  std::vector<Vec3> v{{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  // Both triangles are wound so that the cross product of their first two edges, taken from the
  // first corner, points up (+Y).
  std::vector<int> i{0, 2, 1, 0, 3, 2};
  g.addTriangles(v, i);
  return g;
}

// Height is ignored, so this holds for points above or below the box too. The margin widens the
// footprint on all sides: a half width of 2.5 with a margin of 0.1 covers x offsets below 2.6.
bool insideFootprint(Vec3 p, Vec3 center, Vec3 half, float margin) {
  return std::fabs(p.x - center.x) < half.x + margin && std::fabs(p.z - center.z) < half.z + margin;
}

// There is no world here: the meshes are built straight from geometry, so a failure points at the
// build or the queries and not at agents or the scene.
class NavMeshBuild : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setConsole(false); }
  engine::LogCapture logs;
  NavSettings settings;
};

TEST_F(NavMeshBuild, TriangleSoupFloorKeepsTheAgentRadiusFromItsEdges) {
  NavMesh mesh;
  std::vector<Vec3> v{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  std::vector<int> i{0, 2, 1, 0, 3, 2};
  ASSERT_TRUE(mesh.build(v, i, settings));
  EXPECT_TRUE(mesh.ready());
  EXPECT_GT(mesh.polygonCount(), 0);

  // The query hovers half a metre above the floor and must drop straight down, with x and z
  // unchanged.
  auto centre = mesh.closestPoint({1, 0.5f, 2}, {1, 1, 1});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 1, 1e-3);
  EXPECT_NEAR(centre->y, 0, 0.01);
  EXPECT_NEAR(centre->z, 2, 1e-3);

  // Off the floor, the nearest point lies the agent radius inside the edge.
  auto edge = mesh.closestPoint({8, 0, 0});
  ASSERT_TRUE(edge);
  EXPECT_NEAR(edge->x, 5 - settings.agentRadius, 0.11);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(NavMeshBuild, TableIsCutOutWithClearanceAndPathsGoAroundIt) {
  NavGeometry g = quadFloor(6);
  const Vec3 tableCentre{0, 0.4f, 0}, tableHalf{2.5f, 0.4f, 0.3f};
  g.addBox(tableCentre, Quat::identity(), tableHalf, false);
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, settings));

  // The query lies at floor level in the middle of the table, so the answer has to come from
  // outside the footprint plus nearly the whole agent radius.
  auto snapped = mesh.closestPoint({0, 0, 0}, {3, 2, 3});
  ASSERT_TRUE(snapped);
  EXPECT_FALSE(insideFootprint(*snapped, tableCentre, tableHalf, settings.agentRadius - 0.05f));

  auto path = mesh.findPath({0, 0, -3}, {0, 0, 3});
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the table";
  EXPECT_TRUE(path.complete);
  // The straight line is 6 m. Going by way of the table's end at x = 2.5 takes at least 2 *
  // sqrt(2.5² + 3²), about 7.8 m.
  EXPECT_GT(path.length(), 6.5f);
  // Corners may all lie clear while a leg between them crosses the table, so each leg is sampled
  // in steps of a twentieth. The margin is a small fixed one because a leg may pass close to a
  // corner.
  for (size_t c = 0; c + 1 < path.corners.size(); ++c)
    for (float t = 0; t <= 1; t += 0.05f) {
      Vec3 p = engine::lerp(path.corners[c], path.corners[c + 1], t);
      EXPECT_FALSE(insideFootprint(p, tableCentre, tableHalf, 0.1f)) << p.x << ", " << p.z;
    }
}

// Boxes are solid: the floor enclosed by a tall box's walls must not become a pocket that a
// destination inside it could snap to, and an obstacle's top never holds a walker.
TEST_F(NavMeshBuild, NothingIsWalkableInsideOrOnTopOfObstacles) {
  struct Case {
    const char* what;
    Vec3 half;
    bool walkableTop;
  };
  const Case cases[] = {
      {"tall shelf", {1.5f, 1.25f, 1.5f}, false},
      {"low stand", {1.5f, 0.4f, 1.5f}, false},
      {"tall platform with a walkable top", {1.5f, 1.25f, 1.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavGeometry g = quadFloor(8);
    // Raising the centre by half the height stands the box on the floor, with its top at twice
    // that: 2.5 for the tall ones, 0.8 for the low stand.
    g.addBox({0, c.half.y, 0}, Quat::identity(), c.half, c.walkableTop);
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g, settings));
    auto fromFloor = mesh.closestPoint({0.2f, 0, -0.3f});
    ASSERT_TRUE(fromFloor);
    EXPECT_FALSE(insideFootprint(*fromFloor, {}, c.half, settings.agentRadius - 0.05f));
    // A height near 0 shows that the answer is on the floor around the box and not on its top,
    // also when that top is walkable.
    EXPECT_NEAR(fromFloor->y, 0, 0.06);

    auto fromTop = mesh.closestPoint({0.2f, c.half.y * 2, -0.3f});
    ASSERT_TRUE(fromTop);
    if (c.walkableTop) {
      EXPECT_NEAR(fromTop->x, 0.2f, 1e-3);
      EXPECT_NEAR(fromTop->y, c.half.y * 2, 0.06);
    } else {
      EXPECT_FALSE(insideFootprint(*fromTop, {}, c.half, settings.agentRadius - 0.05f));
      EXPECT_NEAR(fromTop->y, 0, 0.06);
    }
  }
}

TEST_F(NavMeshBuild, WalkableBoxesFormFloorsAndRampsUpToTheSlopeLimit) {
  struct Case {
    float pitch;
    bool walkable;
  };
  for (Case c : {Case{20, true}, Case{60, false}}) {
    SCOPED_TRACE(c.pitch);
    NavGeometry g;
    g.addBox({0, 0, 0}, Quat::euler(c.pitch, 0, 0), {3, 0.1f, 3}, true);
    NavMesh mesh;
    // The slab is the only geometry, so when it is too steep nothing walkable is left and the
    // build itself must fail.
    if (!c.walkable) {
      EXPECT_FALSE(mesh.build(g, settings));
      continue;
    }
    ASSERT_TRUE(mesh.build(g, settings));
    // Pitch tips +Z down: the surface one metre toward +Z lies lower than at the centre.
    auto front = mesh.closestPoint({0, 0, 1}, {0.5f, 2, 0.5f});
    auto back = mesh.closestPoint({0, 0, -1}, {0.5f, 2, 0.5f});
    ASSERT_TRUE(front && back);
    // The two points are 2 m apart along z, so at 20 degrees the heights differ by 2 * tan(20°),
    // about 0.73.
    EXPECT_NEAR(back->y - front->y, 2 * std::tan(c.pitch * engine::kDeg2Rad), 0.15);
  }
}

TEST_F(NavMeshBuild, BadInputFailsWithOneErrorLineAndKeepsTheOldMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(quadFloor(5), settings));
  // Kept to compare after each failed build, since a failure must leave the mesh that was built
  // before it in use.
  const int polys = mesh.polygonCount();

  NavSettings zeroCell = settings;
  zeroCell.cellSize = 0;
  NavGeometry nan = quadFloor(5);
  nan.vertices[0].x = std::numeric_limits<float>::quiet_NaN();
  NavSettings huge = settings;
  // Together with the floor of 100 m a side used below, this asks for 100,000 cells along each
  // side.
  huge.cellSize = 0.001f;
  NavGeometry steepOnly;
  steepOnly.addBox({0, 0, 0}, Quat::euler(0, 0, 80), {3, 0.1f, 3}, true);

  struct Case {
    NavGeometry geometry;
    NavSettings settings;
    const char* error;
  };
  const Case cases[] = {
      {NavGeometry{}, settings, "Navigation mesh build failed: there is no geometry to build from."},
      {quadFloor(5), zeroCell, "Navigation mesh build failed: the settings are out of range."},
      {nan, settings,
       "Navigation mesh build failed: the geometry holds a coordinate that is not a number."},
      {quadFloor(50), huge, "Navigation mesh build failed: the geometry is too large for the cell size."},
      {steepOnly, settings, "Navigation mesh build failed: no walkable area is left."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The capture gathers lines across builds, so it is emptied to let each case be compared with
    // exactly one error.
    logs.clear();
    EXPECT_FALSE(mesh.build(c.geometry, c.settings));
    EXPECT_EQ(logs.texts(engine::LogLevel::Error), std::vector<std::string>{c.error});
    EXPECT_EQ(mesh.polygonCount(), polys);
    EXPECT_TRUE(mesh.closestPoint({0, 0, 0}));
  }
}

TEST_F(NavMeshBuild, TrianglesWithBadIndicesAreSkippedWithAWarning) {
  std::vector<Vec3> v{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The first two triangles form the floor. The third uses index 7 where only 0 to 3 exist, and
  // the fourth starts with -1; the two together must give a single warning.
  std::vector<int> i{0, 2, 1, 0, 3, 2, 0, 7, 1, -1, 2, 3};
  NavMesh mesh;
  EXPECT_TRUE(mesh.build(v, i, settings));
  EXPECT_EQ(logs.texts(), std::vector<std::string>{
                              "Navigation mesh: triangles with an index outside the vertex list were skipped."});
  EXPECT_TRUE(mesh.closestPoint({2, 0, 2}, {0.5f, 1, 0.5f}));
}

TEST_F(NavMeshBuild, PathToADisconnectedAreaEndsAtTheNearestReachablePoint) {
  // Two rooms split by a wall across the whole floor.
  NavGeometry g = quadFloor(6);
  // The wall reaches x = 7 on both sides while the floor ends at 6, so no gap is left at its ends.
  g.addBox({0, 1.5f, 0}, Quat::identity(), {7, 1.5f, 0.1f}, false);
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, settings));
  auto path = mesh.findPath({0, 0, -4}, {0, 0, 4});
  // Stops the test on an empty path, because back() below needs at least one corner.
  ASSERT_FALSE(path.corners.empty());
  EXPECT_FALSE(path.complete);
  // The wall's near face is at z = -0.1, and the path can come no closer to it than the agent
  // radius.
  EXPECT_NEAR(path.corners.back().z, -0.1f - settings.agentRadius, 0.12);
}

}  // namespace
