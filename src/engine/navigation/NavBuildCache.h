#pragma once
// Built Detour tile data by build input, so that loading a level again (every replay, every
// attempt on the same template) skips the voxelisation. The key is the whole input (geometry and
// settings), so a hit is always the mesh the build would have made. Holds the last few builds.

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace sky {

// The bytes of everything a build reads.
std::vector<unsigned char> NavBuildKey(const NavGeometry& geometry, const NavMeshSettings& settings);

class NavBuildCache {
 public:
  static constexpr std::size_t kEntries = 8;

  // The process's cache (thread-safe).
  static NavBuildCache& Shared();

  // Copies the tile data built from `key` into `data`; false when it is not cached.
  bool Find(const std::vector<unsigned char>& key, std::vector<unsigned char>& data);
  // Keeps a copy of `size` bytes of tile data; the oldest entry goes when full.
  void Store(std::vector<unsigned char> key, const unsigned char* data, int size);

 private:
  struct Entry {
    std::vector<unsigned char> key;
    std::vector<unsigned char> data;
  };
  std::mutex mutex_;
  std::deque<Entry> entries_;
};

}  // namespace sky
