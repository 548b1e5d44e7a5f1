#pragma once
// Detour objects behind a NavMesh, for the navigation module's own files (the crowd). Not for the
// game: it pulls in Detour's headers.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/navigation/NavMesh.h"

namespace sky {

struct NavMesh::Impl {
  NavMeshSettings settings;
  dtNavMesh* mesh = nullptr;  // owned; freed with dtFreeNavMesh
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  std::vector<int> islands;  // per polygon of the single tile
  int islandCount = 0;
  uint32_t version = 0;

  void Free();
  // Index of `ref` within the tile, or -1 when it is not a live polygon of this mesh.
  int PolyIndex(dtPolyRef ref) const;
};

inline const float* Ptr(const glm::vec3& v) {
  return &v.x;
}
inline float* Ptr(glm::vec3& v) {
  return &v.x;
}

}  // namespace sky
