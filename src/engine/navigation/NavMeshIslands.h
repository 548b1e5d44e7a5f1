#pragma once
// Splitting a level's heightfield into islands for the nav-mesh build, for NavMeshBuild.cpp only
// (it pulls in Recast's headers). A level is a chain of platforms with air between them; Recast's
// passes after rasterising (compaction, erosion, distance field, regions, contours, polygons,
// detail) cost per cell of the grid, and most of a chain's grid is air. Each island is rebuilt in a
// heightfield of its own footprint, on the level grid's cells, and the pieces are joined again
// into one polygon mesh equal to the one the whole grid would have given.

#include <Recast.h>

#include <vector>

namespace sky {

class NavGeometry;

// Cells [x0, x1] x [z0, z1] of the level's heightfield, inclusive.
struct NavCellRect {
  int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  int width() const { return x1 - x0 + 1; }
  int height() const { return z1 - z0 + 1; }
};

// A group of triangles and the cells it covers.
struct NavIsland {
  NavCellRect rect;
  std::vector<int> triangles;  // indices into the geometry's triangles, ascending
};

// The groups of triangles whose cells, grown by `margin`, overlap, their footprints clamped to the
// grid of `c`; sorted by row, then column (the order Recast meets them scanning the grid). Spans of
// two islands are at least 2 * margin + 1 cells apart, so no pass links them.
// O(triangles x islands).
std::vector<NavIsland> FindIslands(const NavGeometry& g, const rcConfig& c, int margin);

// Copies the spans of `rect` out of the level heightfield `from` into `to`, created here on the
// same grid (same cell size and height origin, its corner on the cell at rect's corner). False when
// Recast is out of memory.
bool CopyIsland(rcContext& ctx, const rcHeightfield& from, const NavCellRect& rect,
                rcHeightfield& to);

// The islands' polygon and detail meshes joined into one, in the level grid's coordinates.
struct NavJoinedMesh {
  std::vector<unsigned short> verts;  // x, y, z in cells of the level grid
  std::vector<unsigned short> polys;  // 2 * nvp per polygon: vertices, then neighbours
  std::vector<unsigned char> areas;
  std::vector<unsigned short> flags;
  std::vector<unsigned int> detailMeshes;  // vertex base, count, triangle base, count
  std::vector<float> detailVerts;          // world space
  std::vector<unsigned char> detailTris;
  int nvp = 0;
  int polyCount() const { return static_cast<int>(areas.size()); }
  int vertCount() const { return static_cast<int>(verts.size() / 3); }

  // Appends one island built on `rect` of the level grid `c`. The detail copies of polygon corners
  // are recomputed from the level grid's corner, so they match a whole-grid build to the bit.
  void Append(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const NavCellRect& rect,
              const rcConfig& c);
};

}  // namespace sky
