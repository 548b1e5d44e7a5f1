#pragma once
// CPU-side triangle meshes: what procedural shapes build, what mesh files load into, and what
// the renderer uploads. Counter-clockwise triangles face outwards.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sky {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};  // multiplied with the material colour; shapes use it for soft shading
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  size_t TriangleCount() const { return indices.size() / 3; }
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Separate attribute arrays as mesh files and generators hand them over. Only positions and
// indices are required; missing normals are computed, missing colours are white, uvs zero.
struct MeshArrays {
  std::span<const glm::vec3> positions = {};
  std::span<const glm::vec3> normals = {};
  std::span<const glm::vec4> colors = {};
  std::span<const glm::vec2> uvs = {};
  std::span<const uint32_t> indices = {};
};

// Interleaves arrays into a mesh; on bad input writes what is wrong into `error` and returns
// nothing. O(vertices + indices).
std::optional<MeshData> BuildMesh(const MeshArrays& arrays, std::string* error);
// Empty when the mesh is drawable: indices in range, a whole number of triangles, finite values.
std::string ValidateMesh(const MeshData& mesh);
// Smooth area-weighted vertex normals from the triangles. O(indices).
void ComputeNormals(MeshData& mesh);
// Gives every triangle its own three vertices with the face normal: the flat low-poly look.
void MakeFaceted(MeshData& mesh);
// Loads {"positions": [x,y,z,...], "indices": [...], optional "normals", "colors" (rgba),
// "uvs"}; logs an error naming the file and the bad field, and returns nothing, on bad input.
std::optional<MeshData> LoadMeshJson(const std::string& path);
// As LoadMeshJson, with the problem (without the path) in `error` instead of the log.
std::optional<MeshData> ReadMeshFile(const std::string& path, std::string* error);

}  // namespace sky
