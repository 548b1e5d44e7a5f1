/*
 * Gathers triangles into flat arrays: world-space vertices, three indices per triangle and one
 * walkable byte per triangle. Boxes and capsules are tessellated in local space and handed to
 * AddMesh, which transforms them and offsets their indices; single triangles arrive in world
 * space. Both routes store vertices through AddVertex, which keeps the bounds current. The index
 * and walkable arrays must grow together, since triangle t owns indices 3t to 3t + 2 and walkable
 * entry t.
 */
#include "engine/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>

namespace sky {

// The first vertex sets both bounds outright; growing them from their zero default would pull the
// world origin into the box of a level far from it.
uint32_t NavGeometry::AddVertex(const glm::vec3& p) {
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = p;
  } else {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
  vertices_.push_back(p);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              bool walkable) {
  indices_.push_back(AddVertex(a));
  indices_.push_back(AddVertex(b));
  indices_.push_back(AddVertex(c));
  walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::AddMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                          const glm::mat4& toWorld, bool walkable) {
  // Taken before the vertices go in: with 10 already stored, local index 2 becomes 12.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const glm::vec3& v : vertices) AddVertex(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
  const uint32_t count = static_cast<uint32_t>(vertices.size());
  // With 7 indices the loop runs at 0 and 3 and the seventh is left out. A triangle with a bad
  // index is skipped whole, so indices and walkable flags stay in step.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
    indices_.push_back(base + indices[i]);
    indices_.push_back(base + indices[i + 1]);
    indices_.push_back(base + indices[i + 2]);
    walkable_.push_back(walkable ? 1 : 0);
  }
}

void NavGeometry::AddBox(const glm::mat4& toWorld, const glm::vec3& h, bool walkable) {
  const glm::vec3 corners[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                                {-h.x, -h.y, h.z},  {-h.x, h.y, -h.z}, {h.x, h.y, -h.z},
                                {h.x, h.y, h.z},    {-h.x, h.y, h.z}};
  // Outward-facing, counter-clockwise seen from outside.
  static constexpr uint32_t kFaces[36] = {0, 1, 2, 0, 2, 3,   // bottom
                                          4, 6, 5, 4, 7, 6,   // top
                                          0, 4, 5, 0, 5, 1,   // -z
                                          3, 2, 6, 3, 6, 7,   // +z
                                          0, 3, 7, 0, 7, 4,   // -x
                                          1, 5, 6, 1, 6, 2};  // +x
  AddMesh(corners, kFaces, toWorld, walkable);
}

void NavGeometry::AddCapsule(const glm::mat4& toWorld, float radius, float height, bool walkable) {
  constexpr int kSides = 8;
  constexpr int kRings = 4;  // per half sphere, pole excluded
  // Height 1.8 and radius 0.4 give 0.5; height 0.6 would give -0.1, which the clamp turns into a
  // sphere.
  const float halfCylinder = std::max(0.0f, height * 0.5f - radius);
  std::vector<glm::vec3> verts;
  std::vector<uint32_t> tris;
  verts.push_back({0.0f, halfCylinder + radius, 0.0f});  // top pole
  // Rings from the top pole down: the upper cap, then the lower cap shifted down.
  for (int half = 0; half < 2; ++half) {
    for (int r = 0; r < kRings; ++r) {
      // The upper cap's rings sit 22.5 to 90 degrees from the pole, the lower cap's 90 to 157.5.
      // The equator thus appears twice, at +halfCylinder and -halfCylinder, and the band between
      // is the cylinder wall.
      const float t = half == 0 ? float(r + 1) / kRings : float(r) / kRings;
      const float polar = (half == 0 ? 0.0f : 1.0f) * 1.5707964f + t * 1.5707964f;
      const float y = std::cos(polar) * radius + (half == 0 ? halfCylinder : -halfCylinder);
      const float ring = std::sin(polar) * radius;
      for (int s = 0; s < kSides; ++s) {
        const float a = 6.2831853f * float(s) / kSides;
        verts.push_back({std::cos(a) * ring, y, std::sin(a) * ring});
      }
    }
  }
  verts.push_back({0.0f, -halfCylinder - radius, 0.0f});  // bottom pole
  const uint32_t ringCount = 2 * kRings;
  const uint32_t bottom = static_cast<uint32_t>(verts.size() - 1);
  // Vertex 0 is the top pole, hence the 1; the modulo joins side 8 back to side 0.
  auto ringVertex = [](uint32_t ring, int side) { return 1 + ring * kSides + side % kSides; };
  for (int s = 0; s < kSides; ++s) {
    tris.insert(tris.end(), {0u, ringVertex(0, s + 1), ringVertex(0, s)});
    tris.insert(tris.end(),
                {bottom, ringVertex(ringCount - 1, s), ringVertex(ringCount - 1, s + 1)});
  }
  for (uint32_t r = 0; r + 1 < ringCount; ++r) {
    for (int s = 0; s < kSides; ++s) {
      const uint32_t a = ringVertex(r, s), b = ringVertex(r, s + 1);
      const uint32_t c = ringVertex(r + 1, s), d = ringVertex(r + 1, s + 1);
      tris.insert(tris.end(), {a, b, d, a, d, c});
    }
  }
  AddMesh(verts, tris, toWorld, walkable);
}

void NavGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  walkable_.clear();
  boundsMin_ = boundsMax_ = glm::vec3(0.0f);
}

}  // namespace sky
