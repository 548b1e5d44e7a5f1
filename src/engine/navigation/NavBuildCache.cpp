/*
 * Keeps finished tile data in memory under a key made of the build's complete input. A caller
 * makes the key with NavBuildKey, asks Find, and on a miss builds the mesh and hands the result to
 * Store. Find and Store hold the same mutex and copy the data, so no caller keeps a reference into
 * the cache.
 */
#include "engine/navigation/NavBuildCache.h"

#include <iterator>

namespace sky {
namespace {

// Copies raw memory, so T must be trivially copyable and free of padding; otherwise equal inputs
// could give different keys.
template <class T>
void Append(std::vector<unsigned char>& out, const T* values, std::size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

}  // namespace

std::vector<unsigned char> NavBuildKey(const NavGeometry& geometry, const NavMeshSettings& s) {
  // Field by field: the settings struct has padding, whose bytes are not part of the input.
  const float numbers[] = {s.agentRadius,    s.agentHeight,          s.agentMaxClimb,
                           s.agentMaxSlope,  s.cellSize,             s.cellHeight,
                           s.minRegionArea,  s.mergeRegionArea,      s.maxEdgeLength,
                           s.maxEdgeError,   s.detailSampleDistance, s.detailSampleMaxError};
  std::vector<unsigned char> key;
  key.reserve(sizeof(numbers) + 1 + geometry.vertices().size() * sizeof(glm::vec3) +
              geometry.indices().size() * sizeof(uint32_t) + geometry.walkable().size());
  Append(key, numbers, std::size(numbers));
  key.push_back(s.monotonePartition ? 1 : 0);
  // Sizes first, so that two inputs cannot run together into the same bytes.
  const std::size_t sizes[] = {geometry.vertices().size(), geometry.indices().size(),
                               geometry.walkable().size()};
  Append(key, sizes, std::size(sizes));
  Append(key, geometry.vertices().data(), geometry.vertices().size());
  Append(key, geometry.indices().data(), geometry.indices().size());
  Append(key, geometry.walkable().data(), geometry.walkable().size());
  return key;
}

NavBuildCache& NavBuildCache::Shared() {
  static NavBuildCache cache;
  return cache;
}

// Compares whole keys rather than hashes, so a collision cannot return another mesh. On a miss
// `data` is left untouched.
bool NavBuildCache::Find(const std::vector<unsigned char>& key, std::vector<unsigned char>& data) {
  std::lock_guard lock(mutex_);
  for (const Entry& e : entries_) {
    if (e.key != key) continue;
    data = e.data;
    return true;
  }
  return false;
}

void NavBuildCache::Store(std::vector<unsigned char> key, const unsigned char* data, int size) {
  if (!data || size <= 0) return;
  std::lock_guard lock(mutex_);
  // Eviction follows the order of storing, and a hit does not renew an entry: with 8 entries held,
  // the ninth Store drops the first one stored.
  if (entries_.size() >= kEntries) entries_.pop_front();
  entries_.push_back({std::move(key), std::vector<unsigned char>(data, data + size)});
}

}  // namespace sky
