/*
 * Groups triangles by the grid cells they cover, lifts each group's spans into a small
 * heightfield, and joins the finished meshes again. The island's cell rectangle ties the steps
 * together: FindIslands produces it, CopyIsland subtracts its corner to get local cells, and
 * Append adds the same corner back. A different rectangle in either of the last two would shift
 * the island within the level.
 */
#include "engine/navigation/NavMeshIslands.h"

#include <algorithm>

#include "engine/navigation/NavGeometry.h"

namespace sky {
namespace {

// Marks unused polygon corners and edges without a neighbour, so Append passes it through without
// adding a base.
constexpr unsigned short kNullIndex = RC_MESH_NULL_IDX;

// Bounds are inclusive, so sharing one row or column of cells counts: 0..4 meets 4..9 but not
// 5..9.
bool Overlap(const NavCellRect& a, const NavCellRect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.z0 <= b.z1 && b.z0 <= a.z1;
}

NavCellRect Union(const NavCellRect& a, const NavCellRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.z0, b.z0), std::max(a.x1, b.x1), std::max(a.z1, b.z1)};
}

// The cell Recast's rasteriser puts a coordinate in, by the same arithmetic.
int CellOf(float v, float origin, float ics, int cells) {
  return std::clamp(static_cast<int>((v - origin) * ics), 0, cells - 1);
}

}  // namespace

std::vector<NavIsland> FindIslands(const NavGeometry& g, const rcConfig& c, int margin) {
  std::vector<NavIsland> islands;
  const float ics = 1.0f / c.cs;
  const std::vector<glm::vec3>& v = g.vertices();
  const std::vector<uint32_t>& idx = g.indices();
  for (int t = 0; t < g.triangleCount(); ++t) {
    glm::vec3 lo = v[idx[t * 3]], hi = lo;
    for (int k = 1; k < 3; ++k) {
      lo = glm::min(lo, v[idx[t * 3 + k]]);
      hi = glm::max(hi, v[idx[t * 3 + k]]);
    }
    // The margin on both sides sets the gap: with margin 3, cells 10..12 become 7..15, so an
    // island kept apart to the right has its own cells from 19 on. The rectangle may leave the
    // grid until the clamp below.
    NavIsland grown{{CellOf(lo.x, c.bmin[0], ics, c.width) - margin,
                     CellOf(lo.z, c.bmin[2], ics, c.height) - margin,
                     CellOf(hi.x, c.bmin[0], ics, c.width) + margin,
                     CellOf(hi.z, c.bmin[2], ics, c.height) + margin},
                    {t}};
    // Absorb every island the growing footprint touches until it touches none.
    for (size_t i = 0; i < islands.size();) {
      if (!Overlap(grown.rect, islands[i].rect)) {
        ++i;
        continue;
      }
      grown.rect = Union(grown.rect, islands[i].rect);
      grown.triangles.insert(grown.triangles.end(), islands[i].triangles.begin(),
                             islands[i].triangles.end());
      islands[i] = std::move(islands.back());
      islands.pop_back();
      // The union can reach islands already passed, so the scan restarts. With A at x 6..9, z 0..2
      // and B at x 3..8, z 3..7, a footprint of 0..4 on both axes misses A, absorbs B, and then
      // covers 0..8 by 0..7, which touches A.
      i = 0;
    }
    islands.push_back(std::move(grown));
  }
  for (NavIsland& island : islands) {
    NavCellRect& r = island.rect;
    r = {std::max(r.x0, 0), std::max(r.z0, 0), std::min(r.x1, c.width - 1),
         std::min(r.z1, c.height - 1)};
    // Rasterised in the level's order, so spans that meet in a column merge as they did.
    std::sort(island.triangles.begin(), island.triangles.end());
  }
  // Separate rectangles cannot share a corner cell, so there are no ties and the order is fixed.
  std::sort(islands.begin(), islands.end(), [](const NavIsland& a, const NavIsland& b) {
    return a.rect.z0 != b.rect.z0 ? a.rect.z0 < b.rect.z0 : a.rect.x0 < b.rect.x0;
  });
  return islands;
}

bool CopyIsland(rcContext& ctx, const rcHeightfield& from, const NavCellRect& rect,
                rcHeightfield& to) {
  // The height origin stays the level's, so span heights carry over unchanged. With cs 0.25 and
  // origin 0, cells 8..11 get bmin 2 and, being four cells wide, bmax 3.
  const float bmin[3] = {from.bmin[0] + rect.x0 * from.cs, from.bmin[1],
                         from.bmin[2] + rect.z0 * from.cs};
  const float bmax[3] = {bmin[0] + rect.width() * from.cs, from.bmax[1],
                         bmin[2] + rect.height() * from.cs};
  if (!rcCreateHeightfield(&ctx, to, rect.width(), rect.height(), bmin, bmax, from.cs, from.ch)) {
    return false;
  }
  for (int z = rect.z0; z <= rect.z1; ++z) {
    for (int x = rect.x0; x <= rect.x1; ++x) {
      // Spans of a column never touch (rasterising merged those), so adding them bottom up
      // rebuilds the column as it was.
      for (const rcSpan* s = from.spans[x + z * from.width]; s; s = s->next) {
        if (!rcAddSpan(&ctx, to, x - rect.x0, z - rect.z0, static_cast<unsigned short>(s->smin),
                       static_cast<unsigned short>(s->smax), static_cast<unsigned char>(s->area),
                       0)) {
          return false;
        }
      }
    }
  }
  return true;
}

void NavJoinedMesh::Append(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                           const NavCellRect& rect, const rcConfig& c) {
  nvp = pmesh.nvp;
  // Both bases are read before anything is appended: they are the joined numbers of this island's
  // first vertex and polygon. Shifted indices must stay below kNullIndex to remain distinct from
  // it.
  const unsigned short vertBase = static_cast<unsigned short>(vertCount());
  const unsigned short polyBase = static_cast<unsigned short>(polyCount());
  for (int i = 0; i < pmesh.nverts; ++i) {
    const unsigned short* p = &pmesh.verts[i * 3];
    verts.insert(verts.end(), {static_cast<unsigned short>(p[0] + rect.x0), p[1],
                               static_cast<unsigned short>(p[2] + rect.z0)});
  }
  for (int i = 0; i < pmesh.npolys; ++i) {
    const unsigned short* p = &pmesh.polys[i * 2 * nvp];
    for (int k = 0; k < nvp; ++k) {
      polys.push_back(p[k] == kNullIndex ? kNullIndex
                                         : static_cast<unsigned short>(p[k] + vertBase));
    }
    for (int k = 0; k < nvp; ++k) {
      const unsigned short n = p[nvp + k];
      polys.push_back(n == kNullIndex ? kNullIndex : static_cast<unsigned short>(n + polyBase));
    }
    areas.push_back(pmesh.areas[i]);
    flags.push_back(pmesh.flags[i]);
  }

  // Detail triangles index vertices from their own mesh's base, so their bytes are copied as they
  // are and only the bases in detailMeshes move.
  const unsigned int detailVertBase = static_cast<unsigned int>(detailVerts.size() / 3);
  const unsigned int detailTriBase = static_cast<unsigned int>(detailTris.size() / 4);
  detailVerts.insert(detailVerts.end(), dmesh.verts, dmesh.verts + dmesh.nverts * 3);
  detailTris.insert(detailTris.end(), dmesh.tris, dmesh.tris + dmesh.ntris * 4);
  for (int i = 0; i < dmesh.nmeshes; ++i) {
    const unsigned int* m = &dmesh.meshes[i * 4];
    detailMeshes.insert(detailMeshes.end(),
                        {m[0] + detailVertBase, m[1], m[2] + detailTriBase, m[3]});
    // A detail mesh starts with its polygon's corners: place them as the whole grid would
    // (corner cell times cell size, plus the grid's corner), not from the island's own corner.
    const unsigned short* p = &pmesh.polys[i * 2 * nvp];
    for (int k = 0; k < nvp && p[k] != kNullIndex && static_cast<unsigned int>(k) < m[1]; ++k) {
      // Reads the joined corner, already shifted by the rectangle, so the vertices must be
      // appended first. The height in out[1] stays the detail mesh's own.
      const unsigned short* corner = &verts[(p[k] + vertBase) * 3];
      float* out = &detailVerts[(m[0] + detailVertBase + k) * 3];
      const float x = corner[0] * c.cs;
      const float z = corner[2] * c.cs;
      out[0] = x + c.bmin[0];
      out[2] = z + c.bmin[2];
    }
  }
}

}  // namespace sky
