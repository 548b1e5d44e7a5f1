#pragma once
// The triangle soup a nav mesh is built from: world-space vertices, three indices per triangle and,
// per triangle, whether it may be walked on (false: it only blocks, like a wall or a crate side).
// Whoever owns level geometry (colliders, meshes, NavMeshSource components) appends to one of
// these.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

class NavGeometry {
 public:
  // One triangle; its walkable side is the one it winds counter-clockwise around (seen from above
  // for a floor, as with the faces of AddBox).
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   bool walkable = true);
  // A mesh in its own space, moved to the world by `toWorld`. Indices are three per triangle; a
  // trailing partial triangle or an index past the vertex count drops that triangle.
  void AddMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
               const glm::mat4& toWorld, bool walkable = true);
  // A box of the given half extents centred on the origin of `toWorld` (12 triangles).
  void AddBox(const glm::mat4& toWorld, const glm::vec3& halfExtents, bool walkable = true);
  // A capsule along the local Y axis, `height` end to end; a sphere when height <= 2 * radius.
  // Low-poly (8 sides, 4 rings): the builder's cell size blurs anything finer.
  void AddCapsule(const glm::mat4& toWorld, float radius, float height, bool walkable = true);

  void Clear();
  bool empty() const { return indices_.empty(); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // World bounds of every vertex; both zero when empty.
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<uint8_t>& walkable() const { return walkable_; }

 private:
  uint32_t AddVertex(const glm::vec3& p);

  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<uint8_t> walkable_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace sky
