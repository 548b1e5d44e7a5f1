/*
 * Turns parallel vertex arrays, or a JSON file holding them, into an indexed triangle mesh and
 * refuses input that does not fit together. ReadMeshFile fills the arrays and passes them to
 * BuildMesh, which checks the counts, merges them into vertices, runs ValidateMesh and derives
 * normals if none were given; LoadMeshJson adds logging. ComputeNormals and MakeFaceted index the
 * vertices unchecked, so a mesh built by other means should pass ValidateMesh before either is
 * called.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <fstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sky {

namespace {

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Reads a flat number array of `stride` components per element into `out`.
template <class V, int N>
bool ReadFlat(const nlohmann::json& doc, const char* key, std::vector<V>& out, std::string* error) {
  // An absent key is no error here: `out` stays empty, and BuildMesh decides whether the array was
  // required.
  if (!doc.contains(key)) return true;
  const auto& arr = doc[key];
  // With N = 3, nine numbers make three elements, while ten leave one over and are refused.
  if (!arr.is_array() || arr.size() % N != 0) {
    *error = Str("\"", key, "\" must be an array of ", N, " numbers per element");
    return false;
  }
  out.resize(arr.size() / N);
  for (size_t i = 0; i < arr.size(); ++i) {
    if (!arr[i].is_number()) {
      *error = Str("\"", key, "\"[", i, "] is not a number");
      return false;
    }
    // Entry 7 of a three-component array lands in element 2, component 1.
    out[i / N][int(i % N)] = arr[i].get<float>();
  }
  return true;
}

}  // namespace

std::optional<MeshData> BuildMesh(const MeshArrays& a, std::string* error) {
  const size_t n = a.positions.size();
  auto fail = [&](std::string message) -> std::optional<MeshData> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (n == 0) return fail("mesh has no positions");
  // Emptiness has to be tested here because ValidateMesh accepts zero indices as a multiple of 3.
  if (a.indices.empty() || a.indices.size() % 3 != 0)
    return fail(Str("mesh needs a multiple of 3 indices, has ", a.indices.size()));
  if (!a.normals.empty() && a.normals.size() != n)
    return fail(Str("mesh has ", a.normals.size(), " normals for ", n, " positions"));
  if (!a.colors.empty() && a.colors.size() != n)
    return fail(Str("mesh has ", a.colors.size(), " colours for ", n, " positions"));
  if (!a.uvs.empty() && a.uvs.size() != n)
    return fail(Str("mesh has ", a.uvs.size(), " uvs for ", n, " positions"));

  MeshData mesh;
  mesh.vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = mesh.vertices[i];
    v.position = a.positions[i];
    // Optional arrays are either empty or exactly n long by now; a missing one leaves the Vertex
    // default in place.
    if (!a.normals.empty()) v.normal = a.normals[i];
    if (!a.colors.empty()) v.color = a.colors[i];
    if (!a.uvs.empty()) v.uv = a.uvs[i];
  }
  mesh.indices.assign(a.indices.begin(), a.indices.end());
  // Must come before ComputeNormals, which would read and write past the vertex array on a bad
  // index.
  if (std::string problem = ValidateMesh(mesh); !problem.empty()) return fail(problem);
  if (a.normals.empty()) ComputeNormals(mesh);
  return mesh;
}

std::string ValidateMesh(const MeshData& mesh) {
  if (mesh.indices.size() % 3 != 0)
    return Str("index count ", mesh.indices.size(), " is not a multiple of 3");
  for (size_t i = 0; i < mesh.indices.size(); ++i) {
    // Indices count from 0, so with four vertices 3 is the last valid one and 4 is refused.
    if (mesh.indices[i] >= mesh.vertices.size())
      return Str("index ", i, " is ", mesh.indices[i], " but there are only ", mesh.vertices.size(),
                 " vertices");
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // A single NaN position would spread through the cross products into the normals of
    // neighbouring vertices. Colours and uvs are not checked.
    if (!Finite(mesh.vertices[i].position) || !Finite(mesh.vertices[i].normal))
      return Str("vertex ", i, " has a non-finite position or normal");
  }
  // An empty string means the mesh is valid; BuildMesh tests for exactly that.
  return {};
}

void ComputeNormals(MeshData& mesh) {
  // Old normals are cleared because the loop below adds to them. Triangles that share a vertex
  // blend into one smooth normal; vertices duplicated at the same position stay separate and show
  // a hard edge.
  for (Vertex& v : mesh.vertices) v.normal = glm::vec3(0.0f);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vertex& a = mesh.vertices[mesh.indices[t]];
    Vertex& b = mesh.vertices[mesh.indices[t + 1]];
    Vertex& c = mesh.vertices[mesh.indices[t + 2]];
    // Unnormalised cross product weights each face by its area.
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : mesh.vertices) {
    const float len = glm::length(v.normal);
    // A vertex used by no triangle, or only by zero-area ones, sums to about zero; dividing by
    // that length would give NaN, so it points up instead.
    v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

void MakeFaceted(MeshData& mesh) {
  MeshData flat;
  flat.vertices.reserve(mesh.indices.size());
  flat.indices.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    // Copies, not references: each corner needs its own normal, so a vertex shared by three faces
    // ends up as three vertices.
    Vertex a = mesh.vertices[mesh.indices[t]];
    Vertex b = mesh.vertices[mesh.indices[t + 1]];
    Vertex c = mesh.vertices[mesh.indices[t + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float len = glm::length(n);
    // A zero-area face has no direction of its own, so it keeps the normal of its first corner.
    n = len > 1e-12f ? n / len : a.normal;
    for (Vertex* v : {&a, &b, &c}) {
      v->normal = n;
      // Pushed before the vertex, so the current size is the index that vertex is about to get. A
      // cube of 8 vertices and 36 indices becomes 36 vertices, indexed 0 to 35.
      flat.indices.push_back(uint32_t(flat.vertices.size()));
      flat.vertices.push_back(*v);
    }
  }
  mesh = std::move(flat);
}

std::optional<MeshData> LoadMeshJson(const std::string& path) {
  std::string error;
  std::optional<MeshData> mesh = ReadMeshFile(path, &error);
  if (!mesh) Log::Error(Str(path, ": ", error));
  return mesh;
}

// `error` must not be null here; unlike in BuildMesh, it is written without a check.
std::optional<MeshData> ReadMeshFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "mesh file cannot be opened";
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = "mesh file is not a JSON object";
    return std::nullopt;
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  // The chain stops at the first bad array, so `error` describes that one and is not overwritten
  // by a later array.
  bool ok = ReadFlat<glm::vec3, 3>(doc, "positions", positions, error) &&
            ReadFlat<glm::vec3, 3>(doc, "normals", normals, error) &&
            ReadFlat<glm::vec4, 4>(doc, "colors", colors, error) &&
            ReadFlat<glm::vec2, 2>(doc, "uvs", uvs, error);
  // A file without "indices" gets past this point with an empty list and is refused by BuildMesh.
  if (ok && doc.contains("indices")) {
    const auto& arr = doc["indices"];
    ok = arr.is_array();
    for (size_t i = 0; ok && i < arr.size(); ++i) {
      // Accepts integers stored as signed or unsigned. -1 is refused, and so is 1.0, which JSON
      // parsing stores as a float.
      ok =
          arr[i].is_number_unsigned() || (arr[i].is_number_integer() && arr[i].get<int64_t>() >= 0);
      if (ok) indices.push_back(arr[i].get<uint32_t>());
    }
    if (!ok) *error = "\"indices\" must be an array of non-negative integers";
  }
  if (!ok) return std::nullopt;
  std::string why;
  std::optional<MeshData> mesh = BuildMesh({positions, normals, colors, uvs, indices}, &why);
  if (!mesh) *error = "bad mesh: " + why;
  return mesh;
}

}  // namespace sky
