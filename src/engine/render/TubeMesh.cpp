/*
 * Sweeps a circle along a cubic Bezier curve to make a tube with optional flat end caps. The
 * constructor fixes the vertex layout, colours and triangle indices; Rebuild then overwrites only
 * positions, normals and uvs, so both must agree on the same ring and column order. Rebuild works
 * in stages: control points, ring centres, tangents, then a frame carried from ring to ring, and
 * last the caps, which copy finished ring vertices.
 */
#include "engine/render/TubeMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace sky {

namespace {

glm::vec3 Bezier(const glm::vec3* p, float t) {
  const float u = 1.0f - t;
  return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// Any unit vector perpendicular to `t`.
glm::vec3 Perpendicular(glm::vec3 t) {
  // Switches to the X axis when `t` is nearly vertical, since a cross product of near-parallel
  // vectors has almost no length to normalise.
  const glm::vec3 axis = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(axis, t));
}

}  // namespace

// Clamps the setup before any size is derived from it, because Rebuild writes by index into these
// buffers. With the default 24 segments and 8 sides there are 25 rings of 9 columns, 225 vertices,
// plus 2 * 10 for the caps: 245.
TubeMesh::TubeMesh(const TubeSetup& setup) : setup_(setup) {
  setup_.lengthSegments = std::clamp(setup_.lengthSegments, 1, 1024);
  setup_.sides = std::clamp(setup_.sides, 3, 64);
  setup_.radius = std::max(setup_.radius, 1e-4f);
  const int rings = setup_.lengthSegments + 1;
  const int cols = setup_.sides + 1;
  const int capVerts = setup_.caps ? 2 * (cols + 1) : 0;
  mesh_.vertices.resize(size_t(rings) * cols + capVerts);
  for (Vertex& v : mesh_.vertices) v.color = setup_.color;
  centres_.resize(rings);
  tangents_.resize(rings);
  BuildIndices();
  Rebuild({});
}

void TubeMesh::BuildIndices() {
  const uint32_t cols = uint32_t(setup_.sides + 1);
  const uint32_t rings = uint32_t(setup_.lengthSegments + 1);
  std::vector<uint32_t>& idx = mesh_.indices;
  idx.clear();
  for (uint32_t k = 0; k + 1 < rings; ++k) {
    for (uint32_t j = 0; j < uint32_t(setup_.sides); ++j) {
      const uint32_t a = k * cols + j, b = a + 1, d = a + cols, c = d + 1;
      idx.insert(idx.end(), {a, b, c, a, c, d});
    }
  }
  if (!setup_.caps) return;
  // Each cap: a centre vertex, then its own ring (the cap has its own flat normal).
  const uint32_t startCap = rings * cols, endCap = startCap + cols + 1;
  for (uint32_t j = 0; j < uint32_t(setup_.sides); ++j) {
    // The rim order is reversed against the end cap so that this cap faces backwards along the
    // curve.
    idx.insert(idx.end(), {startCap, startCap + 2 + j, startCap + 1 + j});
    idx.insert(idx.end(), {endCap, endCap + 1 + j, endCap + 2 + j});
  }
}

void TubeMesh::Rebuild(const TubeEnds& e) {
  ++version_;
  // Coinciding ends fall back to the start direction, and a zero start direction to +Z.
  const glm::vec3 chord =
      SafeNormalize(e.end - e.start, SafeNormalize(e.startDirection, {0, 0, 1}));
  const float scale = setup_.tensionScale;
  control_[0] = e.start;
  control_[1] = e.start + SafeNormalize(e.startDirection, chord) * (e.startTension * scale);
  control_[2] = e.end - SafeNormalize(e.endDirection, chord) * (e.endTension * scale);
  control_[3] = e.end;

  const int rings = setup_.lengthSegments + 1;
  // Equal steps of t are not equal distances: with zero tensions the sample at t = 0.25 lies only
  // about 0.156 of the way along.
  for (int k = 0; k < rings; ++k) centres_[k] = Bezier(control_, float(k) / float(rings - 1));
  // Tangents from neighbouring samples: the analytic derivative vanishes at an end with zero
  // tension, the samples do not.
  for (int k = 0; k < rings; ++k) {
    const glm::vec3 ahead = centres_[std::min(k + 1, rings - 1)];
    const glm::vec3 behind = centres_[std::max(k - 1, 0)];
    // When both neighbours coincide, the previous ring's tangent carries on.
    tangents_[k] = SafeNormalize(ahead - behind, k > 0 ? tangents_[k - 1] : chord);
  }

  // Parallel transport keeps the tube from twisting as the ends swing around.
  glm::vec3 normal = Perpendicular(tangents_[0]);
  const int cols = setup_.sides + 1;
  const float r = setup_.radius;
  for (int k = 0; k < rings; ++k) {
    const glm::vec3 t = tangents_[k];
    // Removes the part of the last ring's normal that lies along the new tangent; if nothing is
    // left, a fresh perpendicular starts over.
    normal = SafeNormalize(normal - glm::dot(normal, t) * t, Perpendicular(t));
    const glm::vec3 binormal = glm::cross(t, normal);
    for (int j = 0; j < cols; ++j) {
      // The last column reuses angle 0 so the seam closes exactly; it is a separate vertex because
      // its u is 1, not 0.
      const float a = j == setup_.sides ? 0.0f : glm::two_pi<float>() * float(j) / setup_.sides;
      const glm::vec3 out = normal * std::cos(a) + binormal * std::sin(a);
      Vertex& v = mesh_.vertices[size_t(k) * cols + j];
      v.position = centres_[k] + out * r;
      v.normal = out;
      v.uv = glm::vec2(float(j) / setup_.sides, float(k) / (rings - 1));
    }
  }
  if (!setup_.caps) return;
  const size_t startCap = size_t(rings) * cols, endCap = startCap + cols + 1;
  for (int side = 0; side < 2; ++side) {
    const size_t cap = side == 0 ? startCap : endCap;
    const int ring = side == 0 ? 0 : rings - 1;
    const glm::vec3 n = side == 0 ? -tangents_[0] : tangents_[rings - 1];
    mesh_.vertices[cap].position = centres_[ring];
    mesh_.vertices[cap].normal = n;
    mesh_.vertices[cap].uv = glm::vec2(0.5f);
    for (int j = 0; j < cols; ++j) {
      Vertex& v = mesh_.vertices[cap + 1 + j];
      v.position = mesh_.vertices[size_t(ring) * cols + j].position;
      v.normal = n;
      v.uv = mesh_.vertices[size_t(ring) * cols + j].uv;
    }
  }
}

glm::vec3 TubeMesh::PointAt(float t) const {
  // Evaluates the curve itself, so between rings the point can lie slightly off the tube's
  // straight segments.
  return Bezier(control_, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace sky
