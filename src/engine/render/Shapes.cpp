/*
 * Turns a shape description into a triangle mesh, and derives from the same description its
 * unit-size form, its coarser versions and its sharing key. Round kinds are written as a 2D
 * profile that Lathe sweeps around the Y axis; boxes and planes are laid out as grids of quads.
 * BuildShape clamps the description, builds the mesh, facets it if asked and bakes the shade last.
 * The functions that take a description from outside clamp it first, so they agree on its values,
 * and the builders rely on that for positive sizes and step counts. Nothing is kept between calls;
 * the tables are constant.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"

namespace sky {

namespace {

constexpr float kPi = glm::pi<float>();

// One point of a profile swept around the Y axis: radius, height, the profile's outward normal
// in the (r, y) plane, and the v texture coordinate.
struct ProfilePoint {
  float r, y, nr, ny, v;
};

// Compares position only. Two points that differ just in normal or v count as the same, which is
// how a hard edge is written: one point per normal, with no band between them.
bool SamePoint(const ProfilePoint& a, const ProfilePoint& b) {
  return std::abs(a.r - b.r) < 1e-6f && std::abs(a.y - b.y) < 1e-6f;
}

// Sweeps the profile (walked upwards along the outside) around Y. Triangles that collapse at
// the axis or across a hard edge (repeated profile points) are left out.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  MeshData mesh;
  // One column more than there are segments: the seam is stored twice, because the same position
  // needs u = 0 on one side and u = 1 on the other.
  const int cols = segments + 1;
  mesh.vertices.reserve(profile.size() * cols);
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j <= segments; ++j) {
      // The last column uses angle 0 itself, not 2 pi, whose float sine is not exactly 0. Both
      // seam columns then land on identical positions and no crack opens.
      const float t = j == segments ? 0.0f : 2.0f * kPi * float(j) / float(segments);
      const float s = std::sin(t), c = std::cos(t);
      Vertex v;
      v.position = glm::vec3(p.r * s, p.y, p.r * c);
      v.normal = glm::normalize(glm::vec3(p.nr * s, p.ny, p.nr * c));
      v.uv = glm::vec2(float(j) / float(segments), p.v);
      mesh.vertices.push_back(v);
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint& lo = profile[i];
    const ProfilePoint& hi = profile[i + 1];
    if (SamePoint(lo, hi)) continue;
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = uint32_t(i * cols + j), b = a + 1;
      const uint32_t d = uint32_t((i + 1) * cols + j), c = d + 1;
      // Each quad is a, b on the lower ring and d, c on the upper one. Triangle a-b-c has its
      // short edge on the lower ring and a-c-d on the upper, so a ring of radius 0 collapses just
      // one of them. A sphere of 16 segments and 8 rings gives 6 full bands of 32 triangles and 2
      // pole bands of 16, 224 in all.
      if (lo.r > 1e-6f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (hi.r > 1e-6f) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
  }
  return mesh;
}

// Appends steps + 1 points of a circle centred on the axis at height cy, with angles measured from
// the outward horizontal. `v` is a running count shared by successive arcs, raw until NormaliseV
// divides it.
void AddArc(std::vector<ProfilePoint>& out, float cy, float radius, float from, float to, int steps,
            float& v) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * float(i) / float(steps);
    out.push_back({radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a), v});
    v += 1.0f;
  }
}

// Rescales the v coordinates to 0..1 along the profile.
void NormaliseV(std::vector<ProfilePoint>& profile) {
  // Copied before the loop, since the loop also rewrites the last point. The profile must not be
  // empty.
  const float last = std::max(profile.back().v, 1e-6f);
  for (ProfilePoint& p : profile) p.v /= last;
}

MeshData BuildSphere(const ShapeDesc& d) {
  std::vector<ProfilePoint> profile;
  float v = 0.0f;
  AddArc(profile, 0.0f, d.radius, -kPi / 2, kPi / 2, d.rings, v);
  NormaliseV(profile);
  // The float cosine at 90 degrees is tiny but not 0, and grows with the radius. Pinning both
  // poles to the axis makes their vertices coincide and lets Lathe drop the collapsed triangles at
  // any size.
  profile.front().r = profile.back().r = 0.0f;
  return Lathe(profile, d.segments);
}

MeshData BuildCapsule(const ShapeDesc& d) {
  const float r = d.radius;
  // Half the length of the straight part. At 0 the two arcs meet at the equator in a repeated
  // point, which Lathe skips, leaving a sphere.
  const float half = std::max(d.height * 0.5f - r, 0.0f);
  std::vector<ProfilePoint> profile;
  float v = 0.0f;
  AddArc(profile, -half, r, -kPi / 2, 0.0f, d.rings, v);
  // The wall has no points of its own: it is the band between the end of the lower arc and the
  // start of this one. With 8 rings v runs 0..8 and then 9..17, so the wall covers 8/17 to 9/17 of
  // the texture however long it is.
  AddArc(profile, half, r, 0.0f, kPi / 2, d.rings, v);
  NormaliseV(profile);
  profile.front().r = profile.back().r = 0.0f;
  return Lathe(profile, d.segments);
}

// Serves both cylinder and cone (topRadius 0). The rim points appear twice, once with the cap's
// normal and once with the wall's, to keep the edge hard. v gives 0..0.1 to the base, 0.1..0.9 to
// the wall and 0.9..1 to the top cap.
MeshData BuildCylinder(const ShapeDesc& d, float topRadius, int lengthSteps) {
  const float r = d.radius, h = d.height * 0.5f;
  // Normal of the side wall: perpendicular to the slant from the base rim to the top rim.
  const glm::vec2 side = glm::normalize(glm::vec2(d.height, r - topRadius));
  std::vector<ProfilePoint> p;
  p.push_back({0.0f, -h, 0.0f, -1.0f, 0.0f});
  p.push_back({r, -h, 0.0f, -1.0f, 0.1f});
  for (int i = 0; i <= lengthSteps; ++i) {
    const float t = float(i) / float(lengthSteps);
    p.push_back({r + (topRadius - r) * t, -h + d.height * t, side.x, side.y, 0.1f + 0.8f * t});
  }
  if (topRadius > 1e-6f) p.push_back({topRadius, h, 0.0f, 1.0f, 0.9f});
  // For a cone this repeats the apex that ended the wall, so Lathe adds no triangles for it. For a
  // cylinder it is the centre of the top cap.
  p.push_back(
      {0.0f, h, topRadius > 1e-6f ? 0.0f : side.x, topRadius > 1e-6f ? 1.0f : side.y, 1.0f});
  return Lathe(p, d.segments);
}

MeshData BuildTube(const ShapeDesc& d) {
  const float ro = d.radius, h = d.height * 0.5f;
  // Keeps the hole open and the wall at least 1% of the outer radius thick. Clamped does not limit
  // innerRadius, so it has to happen here.
  const float ri = std::clamp(d.innerRadius, 0.01f * ro, 0.99f * ro);
  std::vector<ProfilePoint> p;
  p.push_back({ri, -h, 0.0f, -1.0f, 0.0f});
  p.push_back({ro, -h, 0.0f, -1.0f, 0.1f});
  for (int i = 0; i <= d.rings; ++i) {
    const float t = float(i) / float(d.rings);
    p.push_back({ro, -h + d.height * t, 1.0f, 0.0f, 0.1f + 0.4f * t});
  }
  p.push_back({ro, h, 0.0f, 1.0f, 0.5f});
  p.push_back({ri, h, 0.0f, 1.0f, 0.6f});
  // The inner wall is walked downwards. Reversing the direction reverses the winding, so these
  // triangles face the axis, matching their -1 normal.
  for (int i = 0; i <= d.rings; ++i) {
    const float t = float(i) / float(d.rings);
    p.push_back({ri, h - d.height * t, -1.0f, 0.0f, 0.6f + 0.3f * t});
  }
  // The inner wall already ended at this position, closing the loop, so this point adds no band.
  p.push_back({ri, -h, 0.0f, -1.0f, 1.0f});
  return Lathe(p, d.segments);
}

MeshData BuildTorus(const ShapeDesc& d) {
  // A cross-section thinner than the ring radius keeps every profile point off the axis, so the
  // hole never closes and no triangles are dropped.
  const float a = std::min(d.thickness, d.radius * 0.99f);
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= d.rings; ++i) {
    const float t = float(i) / float(d.rings);
    // Starts at the outermost point and climbs, so the sweep's winding faces outwards.
    const float psi = i == d.rings ? 0.0f : 2.0f * kPi * t;
    p.push_back({d.radius + a * std::cos(psi), a * std::sin(psi), std::cos(psi), std::sin(psi), t});
  }
  return Lathe(p, d.segments);
}

struct FaceAxes {
  glm::vec3 n, u, v;  // u x v == n, so (0,0) (1,0) (1,1) is counter-clockwise seen from outside
};
constexpr std::array<FaceAxes, 6> kFaces = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// Grid of quads over each box face whose surface points are pushed out to a rounded shell
// around an inner box. With no rounding the grid is a single quad per face.
MeshData BuildBoxLike(glm::vec3 size, float corner, int steps) {
  const glm::vec3 h = size * 0.5f;
  // A corner can't exceed half the shortest side, or the inner box would turn inside out. Rounding
  // too small to matter falls back to one quad per face.
  corner = std::clamp(corner, 0.0f, std::min({h.x, h.y, h.z}));
  if (corner <= 1e-6f) steps = 0;
  MeshData mesh;
  for (const FaceAxes& f : kFaces) {
    // The axes are unit vectors along x, y or z, so the dot product just picks the half size along
    // each one.
    const float hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.v), h);
    const float hn = glm::dot(glm::abs(f.n), h);
    // Edge coordinates along one face axis: a corner band at each end, a flat middle between.
    auto coords = [&](float half) {
      if (steps == 0) return std::vector<float>{-half, half};
      std::vector<float> c;
      // For half 0.5, corner 0.1 and 2 steps the cuts are -0.5, -0.45, -0.4, 0.4, 0.45, 0.5: five
      // cells per axis, the middle one flat. When the corner takes up the whole half, both bands
      // end at 0 and the erase below removes the duplicate, which would otherwise give zero-width
      // quads.
      for (int i = 0; i <= steps; ++i) c.push_back(-half + corner * float(i) / float(steps));
      for (int i = 0; i <= steps; ++i)
        c.push_back(half - corner + corner * float(i) / float(steps));
      c.erase(
          std::unique(c.begin(), c.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
          c.end());
      return c;
    };
    const std::vector<float> cu = coords(hu), cv = coords(hv);
    const uint32_t base = uint32_t(mesh.vertices.size());
    for (size_t iv = 0; iv < cv.size(); ++iv) {
      for (size_t iu = 0; iu < cu.size(); ++iu) {
        const glm::vec3 q = f.n * hn + f.u * cu[iu] + f.v * cv[iv];
        // The nearest point of the inner box. Along the face normal q is always `corner` away from
        // it, so the normalize below never sees a zero vector. At the corner (0.5, 0.5, 0.5) with
        // corner 0.1, inner is (0.4, 0.4, 0.4) and the vertex moves to about 0.458 on each axis.
        // Neighbouring faces compute the same point along a shared edge, so they meet.
        const glm::vec3 inner = glm::clamp(q, -h + corner, h - corner);
        Vertex vert;
        vert.normal = corner > 1e-6f ? glm::normalize(q - inner) : f.n;
        vert.position = corner > 1e-6f ? inner + vert.normal * corner : q;
        // Measured on the flat grid before rounding, so each face spans 0..1 exactly.
        vert.uv = glm::vec2((cu[iu] + hu) / (2 * hu), (cv[iv] + hv) / (2 * hv));
        mesh.vertices.push_back(vert);
      }
    }
    const uint32_t cols = uint32_t(cu.size());
    for (uint32_t iv = 0; iv + 1 < cv.size(); ++iv) {
      for (uint32_t iu = 0; iu + 1 < cols; ++iu) {
        const uint32_t a = base + iv * cols + iu, b = a + 1, d = a + cols, c = d + 1;
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
      }
    }
  }
  return mesh;
}

// A grid of rings x rings cells at y = 0; `segments` plays no part. The division by n relies on
// Clamped keeping rings at 1 or more.
MeshData BuildPlane(const ShapeDesc& d) {
  const int n = d.rings;
  MeshData mesh;
  for (int iz = 0; iz <= n; ++iz) {
    for (int ix = 0; ix <= n; ++ix) {
      Vertex v;
      v.uv = glm::vec2(float(ix) / n, float(iz) / n);
      v.position = glm::vec3((v.uv.x - 0.5f) * d.size.x, 0.0f, (v.uv.y - 0.5f) * d.size.z);
      v.normal = glm::vec3(0, 1, 0);
      mesh.vertices.push_back(v);
    }
  }
  const uint32_t cols = uint32_t(n + 1);
  for (uint32_t iz = 0; iz < uint32_t(n); ++iz) {
    for (uint32_t ix = 0; ix < uint32_t(n); ++ix) {
      // u = +z, v = +x: counter-clockwise seen from above.
      const uint32_t a = iz * cols + ix, b = a + cols, d = a + 1, c = b + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
  return mesh;
}

// Overwrites the vertex colours with a grey that falls linearly from 1 at the top to 1 - shade at
// the bottom: with 0.15, the lowest vertex gets 0.85 and the middle 0.925.
void ApplyShade(MeshData& mesh, float shade) {
  if (mesh.vertices.empty()) return;
  float lo = mesh.vertices[0].position.y, hi = lo;
  for (const Vertex& v : mesh.vertices) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  const float span = hi - lo;
  for (Vertex& v : mesh.vertices) {
    // A flat shape (the plane) has no bottom to darken.
    const float k = span > 1e-4f ? 1.0f - shade * (1.0f - (v.position.y - lo) / span) : 1.0f;
    v.color = glm::vec4(k, k, k, 1.0f);
  }
}

// Clamping twice changes nothing, so callers may pass a description that was clamped before.
// cornerRadius and innerRadius pass through untouched; their builders limit them.
ShapeDesc Clamped(ShapeDesc d) {
  d.size = glm::max(d.size, glm::vec3(1e-3f));
  d.radius = std::max(d.radius, 1e-3f);
  d.height = std::max(d.height, 1e-3f);
  d.thickness = std::max(d.thickness, 1e-4f);
  d.segments = std::clamp(d.segments, 3, 256);
  d.rings = std::clamp(d.rings, d.kind == ShapeKind::Sphere ? 2 : 1, 256);
  d.shade = std::clamp(d.shade, 0.0f, 1.0f);
  // Must follow the radius clamp: a capsule is never shorter than its two caps.
  if (d.kind == ShapeKind::Capsule) d.height = std::max(d.height, 2.0f * d.radius);
  return d;
}

}  // namespace

MeshData BuildShape(const ShapeDesc& in) {
  const ShapeDesc d = Clamped(in);
  MeshData mesh;
  switch (d.kind) {
    case ShapeKind::Box:
      mesh = BuildBoxLike(d.size, 0.0f, 0);
      break;
    case ShapeKind::RoundedBox:
      mesh = BuildBoxLike(d.size, d.cornerRadius, d.rings);
      break;
    case ShapeKind::Sphere:
      mesh = BuildSphere(d);
      break;
    case ShapeKind::Capsule:
      mesh = BuildCapsule(d);
      break;
    case ShapeKind::Cylinder:
      mesh = BuildCylinder(d, d.radius, 1);
      break;
    case ShapeKind::Cone:
      mesh = BuildCylinder(d, 0.0f, 1);
      break;
    case ShapeKind::Torus:
      mesh = BuildTorus(d);
      break;
    case ShapeKind::Plane:
      mesh = BuildPlane(d);
      break;
    case ShapeKind::Tube:
      mesh = BuildTube(d);
      break;
  }
  if (d.faceted) MakeFaceted(mesh);
  ApplyShade(mesh, d.shade);
  return mesh;
}

// `scale` is always written, so it must not be null. Step counts, shade and faceting stay in the
// unit shape, so only shapes that agree on those can share a mesh.
ShapeDesc UnitShape(const ShapeDesc& in, glm::vec3* scale) {
  const ShapeDesc d = Clamped(in);
  ShapeDesc unit = d;
  switch (d.kind) {
    case ShapeKind::Box:
      *scale = d.size;
      unit.size = glm::vec3(1.0f);
      return unit;
    case ShapeKind::Plane:
      *scale = glm::vec3(d.size.x, 1.0f, d.size.z);
      unit.size = glm::vec3(1.0f);
      return unit;
    case ShapeKind::Sphere:
      *scale = glm::vec3(d.radius);
      unit.radius = 1.0f;
      return unit;
    // The slanted normal survives uneven stretching if it is transformed by the inverse scale: the
    // unit cone's (1, 1) under radius 0.5 and height 1 becomes (2, 1), the direction BuildCylinder
    // computes for that size.
    case ShapeKind::Cylinder:
    case ShapeKind::Cone:
      *scale = glm::vec3(d.radius, d.height, d.radius);
      unit.radius = 1.0f;
      unit.height = 1.0f;
      return unit;
    // Stretching would distort round corners, caps and ring sections, so these kinds keep their
    // size. The input goes back unclamped, which is harmless because BuildShape and ShapeKey clamp
    // again.
    default:
      *scale = glm::vec3(1.0f);
      return in;
  }
}

// Level 3, for detail a few pixels across: level 2's steps halved again. A ball keeps 8 steps
// around and 3 bands, so a far pole's knob or a head stays round rather than turning into a
// diamond; a limb's capsule drops most of its triangles.
static ShapeDesc CoarsestShape(ShapeDesc d) {
  // Expects a level 2 description. Halves rounding up, but not below the floor, and never adds
  // steps. A 16 x 8 capsule arrives as 8 x 4 and leaves as 6 x 2, going from 128 triangles to 48;
  // a 16 x 8 sphere ends at 8 x 3.
  const auto fewer = [](int steps, int floor) {
    return std::min(steps, std::max((steps + 1) / 2, floor));
  };
  const bool ball = d.kind == ShapeKind::Sphere;
  d.segments = fewer(d.segments, ball ? 8 : 6);
  if (ball) d.rings = fewer(d.rings, 3);
  if (d.kind == ShapeKind::Capsule || d.kind == ShapeKind::RoundedBox) d.rings = fewer(d.rings, 1);
  if (d.kind == ShapeKind::Torus) d.rings = fewer(d.rings, 4);
  return d;
}

ShapeDesc CoarserShape(const ShapeDesc& in, int level) {
  ShapeDesc d = Clamped(in);
  if (level <= 0 || d.kind == ShapeKind::Box || d.kind == ShapeKind::Plane) return d;
  // The recursion is one deep, since level 2 takes the path below.
  if (level >= 3) return CoarsestShape(CoarserShape(in, 2));
  // Both fractions round up: 16 steps become 11 at level 1 and 8 at level 2. The outer min matters
  // for shapes already under the floor: 4 segments stay 4 rather than rising to 6.
  const auto fewer = [&](int steps, int floor) {
    const int kept = level == 1 ? (steps * 2 + 2) / 3 : (steps + 1) / 2;
    return std::min(steps, std::max(kept, floor));
  };
  d.segments = fewer(d.segments, 6);
  // A rounded box's corners and a tube's length steps are cheap next to the round kinds' bands.
  if (d.kind == ShapeKind::Sphere) d.rings = fewer(d.rings, 2);
  if (d.kind == ShapeKind::Capsule || d.kind == ShapeKind::RoundedBox) d.rings = fewer(d.rings, 1);
  if (d.kind == ShapeKind::Torus) d.rings = fewer(d.rings, 4);
  return d;
}

// Must list every field the kind's builder reads, or different meshes would share a key. Fields it
// ignores are left out so they don't prevent sharing: a cylinder omits rings because its wall is
// always built in one step. The kind's name comes first, which keeps a cylinder and a cone with
// equal numbers apart.
std::string ShapeKey(const ShapeDesc& in) {
  const ShapeDesc d = Clamped(in);
  std::string key = Str(ShapeKindName(d.kind), d.faceted ? "/f" : "/s", d.shade);
  switch (d.kind) {
    case ShapeKind::Box:
      return Str(key, "/", d.size.x, ",", d.size.y, ",", d.size.z);
    case ShapeKind::RoundedBox:
      return Str(key, "/", d.size.x, ",", d.size.y, ",", d.size.z, "/", d.cornerRadius, "/",
                 d.rings);
    case ShapeKind::Sphere:
      return Str(key, "/", d.radius, "/", d.segments, "x", d.rings);
    case ShapeKind::Capsule:
      return Str(key, "/", d.radius, ",", d.height, "/", d.segments, "x", d.rings);
    case ShapeKind::Cylinder:
    case ShapeKind::Cone:
      return Str(key, "/", d.radius, ",", d.height, "/", d.segments);
    case ShapeKind::Torus:
      return Str(key, "/", d.radius, ",", d.thickness, "/", d.segments, "x", d.rings);
    case ShapeKind::Plane:
      return Str(key, "/", d.size.x, ",", d.size.z, "/", d.rings);
    case ShapeKind::Tube:
      return Str(key, "/", d.radius, ",", d.innerRadius, ",", d.height, "/", d.segments, "x",
                 d.rings);
  }
  return key;
}

namespace {
// Needs one entry per ShapeKind. The spellings are used for parsing and also begin the shape keys.
constexpr std::array<std::pair<ShapeKind, std::string_view>, 9> kNames = {{
    {ShapeKind::Box, "box"},
    {ShapeKind::RoundedBox, "roundedBox"},
    {ShapeKind::Sphere, "sphere"},
    {ShapeKind::Capsule, "capsule"},
    {ShapeKind::Cylinder, "cylinder"},
    {ShapeKind::Cone, "cone"},
    {ShapeKind::Torus, "torus"},
    {ShapeKind::Plane, "plane"},
    {ShapeKind::Tube, "tube"},
}};
}  // namespace

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
  for (const auto& [kind, text] : kNames) {
    // Equal lengths make indexing `name` in the loop below valid, and rule out prefixes and the
    // empty string.
    if (text.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i)
      same = std::tolower(uint8_t(text[i])) == std::tolower(uint8_t(name[i]));
    if (same) return kind;
  }
  return std::nullopt;
}

std::string_view ShapeKindName(ShapeKind kind) {
  for (const auto& [k, text] : kNames)
    if (k == kind) return text;
  // Reached only by a value that is not in the table.
  return "box";
}

// Depends on the kind alone. A tube counts as closed because its profile returns to its start, a
// cylinder or cone because its caps reach the axis.
bool ShapeIsClosed(ShapeKind kind) {
  return kind != ShapeKind::Plane;
}

}  // namespace sky
