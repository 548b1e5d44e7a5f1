// Procedural shapes must be drawable as they come: watertight with consistent outward winding
// (back-face culling would punch holes otherwise), unit normals that agree with the winding
// (lighting would be inside out), and the size asked for.

#include "engine/render/Shapes.h"

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

namespace sky {
namespace {

// Builds meshes from a table of shape descriptions and checks their geometry on the CPU, without
// drawing anything. Cases pairs a description with its expected volume and half extents, and the
// parameterised tests run once per entry. They weld vertices by position, then record directed
// edges and sum signed volumes over the triangles, which shows holes and flipped faces without
// knowing how a shape was generated. The plain tests further down cover the detail steps, the
// keys, the names and the clamping of bad parameters.
struct ShapeCase {
  const char* name;
  ShapeDesc desc;
  // Zero switches off only the comparison with an ideal volume; a closed shape must still enclose
  // a positive one, as roundedBoxFull does.
  float volume;      // of the ideal solid (0 for the plane)
  float tolerance;   // relative, low-poly facets lose some volume
  glm::vec3 extent;  // half size of the bounding box
};

// Fields other than kind keep the ShapeDesc defaults, and many expected volumes and extents in
// Cases rest on them, so changing a default means revising that table.
ShapeDesc Make(ShapeKind kind) {
  ShapeDesc d;
  d.kind = kind;
  return d;
}

std::vector<ShapeCase> Cases() {
  const float pi = 3.14159265f;
  ShapeDesc box = Make(ShapeKind::Box);
  box.size = {1, 2, 3};
  ShapeDesc rounded = Make(ShapeKind::RoundedBox);
  rounded.size = {2, 1, 1};
  rounded.cornerRadius = 0.2f;
  rounded.rings = 3;
  ShapeDesc fullyRounded = rounded;  // corner radius reaches the middle of the short sides
  fullyRounded.cornerRadius = 0.5f;
  // The height includes both caps: 2 minus two radii of 0.5 leaves a cylinder of length 1, so the
  // expected volume is that cylinder plus one whole sphere.
  ShapeDesc capsule = Make(ShapeKind::Capsule);
  capsule.height = 2.0f;
  ShapeDesc torus = Make(ShapeKind::Torus);
  ShapeDesc plane = Make(ShapeKind::Plane);
  plane.size = {4, 1, 2};
  plane.rings = 3;
  // So few flat facets cut well inside the ideal ball, hence a tolerance of 0.3 where the default
  // sphere gets 0.1.
  ShapeDesc facetedSphere = Make(ShapeKind::Sphere);
  facetedSphere.faceted = true;
  facetedSphere.segments = 8;
  facetedSphere.rings = 4;
  // Must equal rounded.cornerRadius, as the volume below is worked out from it.
  const float rr = 0.2f;
  // The full box minus what rounding removes. The eight corners lose a cube of side 2r less a
  // sphere, about 0.030. Each set of four parallel edges loses (4 - pi) r² per unit length, over
  // straight lengths 1.6 + 0.6 + 0.6 = 2.8, about 0.096. That leaves roughly 1.873 of 2.
  const float roundedVolume = 2 * 1 * 1 - (8 - 4 * pi / 3) * rr * rr * rr -
                              (4 - pi) * rr * rr * ((2 - 2 * rr) + 2 * (1 - 2 * rr)) * 2 / 2;
  return {
      {"box", box, 6.0f, 1e-4f, {0.5f, 1, 1.5f}},
      {"roundedBox", rounded, roundedVolume, 0.03f, {1, 0.5f, 0.5f}},
      {"roundedBoxFull", fullyRounded, 0.0f, 0.0f, {1, 0.5f, 0.5f}},
      {"sphere", Make(ShapeKind::Sphere), 4 * pi / 3 * 0.125f, 0.1f, {0.5f, 0.5f, 0.5f}},
      {"facetedSphere", facetedSphere, 4 * pi / 3 * 0.125f, 0.3f, {0.5f, 0.5f, 0.5f}},
      {"capsule", capsule, pi * 0.25f + 4 * pi / 3 * 0.125f, 0.1f, {0.5f, 1, 0.5f}},
      {"cylinder", Make(ShapeKind::Cylinder), pi * 0.25f, 0.05f, {0.5f, 0.5f, 0.5f}},
      {"cone", Make(ShapeKind::Cone), pi * 0.25f / 3, 0.05f, {0.5f, 0.5f, 0.5f}},
      {"torus", torus, 2 * pi * pi * 0.5f * 0.15f * 0.15f, 0.15f, {0.65f, 0.15f, 0.65f}},
      {"tube", Make(ShapeKind::Tube), pi * (0.25f - 0.09f), 0.05f, {0.5f, 0.5f, 0.5f}},
      {"plane", plane, 0.0f, 0.0f, {2, 0, 1}},
  };
}

// Vertices welded by position, so uv and normal seams do not count as open edges.
struct Welded {
  // Parallel to the mesh's vertices: id[i] is the welded number of vertex i, so it can be looked
  // up with a mesh index.
  std::vector<int> id;
  explicit Welded(const MeshData& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    for (const Vertex& v : m.vertices) {
      // Rounding to a grid of 0.0001 absorbs float noise between copies of a corner: 0.5 and
      // 0.50001 both give 5000.
      auto key = std::make_tuple(std::lround(v.position.x * 1e4f), std::lround(v.position.y * 1e4f),
                                 std::lround(v.position.z * 1e4f));
      // emplace leaves an existing entry alone and returns it, so a repeated position gets its
      // first number; a new one gets the next number from 0.
      id.push_back(ids.emplace(key, int(ids.size())).first->second);
    }
  }
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsWatertightWoundOutwardsWithUnitNormalsAndRightSize) {
  const ShapeCase& c = GetParam();
  const MeshData mesh = BuildShape(c.desc);
  // Stops the test on an invalid mesh, because the loops below index the vertices without
  // checking.
  ASSERT_EQ(ValidateMesh(mesh), "");
  ASSERT_GT(mesh.TriangleCount(), 0u);

  // Starts inside out, so the first vertex replaces both bounds.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const Vertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(hi[axis], c.extent[axis], 1e-3f) << c.name << " axis " << axis;
    // Testing both ends also pins the shape to be centred on the origin.
    EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-3f) << c.name << " axis " << axis;
  }

  const Welded weld(mesh);
  std::map<std::pair<int, int>, int> edges;
  double volume = 0.0;
  int disagreeing = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[t]];
    const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
    const Vertex& d = mesh.vertices[mesh.indices[t + 2]];
    const int ia = weld.id[mesh.indices[t]], ib = weld.id[mesh.indices[t + 1]],
              ic = weld.id[mesh.indices[t + 2]];
    // A triangle with two welded corners would record an edge from a point to itself, which is its
    // own reverse and would pass as closed.
    ASSERT_TRUE(ia != ib && ib != ic && ia != ic) << c.name << ": degenerate triangle " << t / 3;
    // Edges keep their direction. Neighbours with the same winding cross a shared edge in opposite
    // ways: triangles 0,1,2 and 0,2,3 record {2,0} and {0,2}.
    ++edges[{ia, ib}];
    ++edges[{ib, ic}];
    ++edges[{ic, ia}];
    const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    // Only the sign matters, so neither the cross product nor the summed normals need normalising.
    if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++disagreeing;
    // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface the
    // parts outside cancel, leaving the enclosed volume, positive when wound outwards; for an open
    // one the sum means nothing and goes unchecked.
    volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0;
  }
  EXPECT_EQ(disagreeing, 0) << c.name << ": triangles wound against their normals";

  int open = 0, doubled = 0;
  for (const auto& [edge, count] : edges) {
    // The same direction twice means a flipped neighbour or more than two triangles meeting at an
    // edge.
    if (count > 1) ++doubled;
    if (!edges.count({edge.second, edge.first})) ++open;
  }
  EXPECT_EQ(doubled, 0) << c.name << ": an edge is used twice in the same direction";
  if (ShapeIsClosed(c.desc.kind)) {
    EXPECT_EQ(open, 0) << c.name << ": open edges";
    EXPECT_GT(volume, 0.0) << c.name << ": wound inwards";
    if (c.volume > 0.0f) {
      EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance) << c.name;
    }
  } else {
    // An open kind must show a border, which also proves that the edge count can find one.
    EXPECT_GT(open, 0);
  }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Far-away levels: each has no more triangles than the level before, and the round kinds drop
// most of theirs, while every level stays closed and wound outwards (so culling leaves no holes
// in a far prop).
TEST_P(ShapeTest, CoarserLevelsHaveFewerTrianglesAndStayClosed) {
  const ShapeCase& c = GetParam();
  size_t previous = BuildShape(c.desc).TriangleCount();
  const size_t full = previous;
  for (int level = 1; level < kLodLevels; ++level) {
    const MeshData mesh = BuildShape(CoarserShape(c.desc, level));
    ASSERT_EQ(ValidateMesh(mesh), "") << c.name << " level " << level;
    // Equality is allowed because flat kinds keep their counts at each level.
    EXPECT_LE(mesh.TriangleCount(), previous) << c.name << " level " << level;
    previous = mesh.TriangleCount();
    const Welded weld(mesh);
    std::map<std::pair<int, int>, int> edges;
    double volume = 0.0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const int ia = weld.id[mesh.indices[t]], ib = weld.id[mesh.indices[t + 1]],
                ic = weld.id[mesh.indices[t + 2]];
      ++edges[{ia, ib}];
      ++edges[{ib, ic}];
      ++edges[{ic, ia}];
      volume += glm::dot(mesh.vertices[mesh.indices[t]].position,
                         glm::cross(mesh.vertices[mesh.indices[t + 1]].position,
                                    mesh.vertices[mesh.indices[t + 2]].position)) /
                6.0;
    }
    // Comes after the triangle count checks, so open kinds skip only the edge and volume checks.
    if (!ShapeIsClosed(c.desc.kind)) continue;
    int open = 0;
    for (const auto& [edge, count] : edges) open += edges.count({edge.second, edge.first}) ? 0 : 1;
    EXPECT_EQ(open, 0) << c.name << " level " << level << ": open edges";
    EXPECT_GT(volume, 0.0) << c.name << " level " << level << ": wound inwards";
  }
  const bool round = c.desc.kind == ShapeKind::Sphere || c.desc.kind == ShapeKind::Capsule ||
                     c.desc.kind == ShapeKind::Torus || c.desc.kind == ShapeKind::Cylinder;
  // previous now holds the coarsest level. Shapes with six segments or fewer are exempt, since the
  // steps do not go below six.
  if (round && c.desc.segments > 6) EXPECT_LE(previous * 2, full) << c.name;
}

TEST(ShapeLodTest, StepsShrinkByLevelDownToAFloorAndFlatKindsStayAsTheyAre) {
  struct Case {
    ShapeKind kind;
    int segments, rings, level, wantSegments, wantRings;
  };
  // Level 2 halves the counts (16, 8 to 8, 4) and level 3 quarters them (torus 32 to 8), down to a
  // floor that depends on the kind: at level 3 a sphere of 16 stops at 8, a capsule at 6. Counts
  // already under the floor are kept, not raised, as with the sphere of 6, 2.
  const Case cases[] = {
      {ShapeKind::Sphere, 16, 8, 0, 16, 8},   {ShapeKind::Sphere, 16, 8, 1, 11, 6},
      {ShapeKind::Sphere, 16, 8, 2, 8, 4},    {ShapeKind::Sphere, 6, 2, 2, 6, 2},
      {ShapeKind::Capsule, 14, 3, 2, 7, 2},   {ShapeKind::Capsule, 8, 1, 2, 6, 1},
      {ShapeKind::Sphere, 16, 8, 3, 8, 3},    {ShapeKind::Capsule, 16, 8, 3, 6, 2},
      {ShapeKind::Cylinder, 24, 1, 2, 12, 1}, {ShapeKind::Torus, 16, 8, 2, 8, 4},
      {ShapeKind::Torus, 32, 12, 3, 8, 4},    {ShapeKind::Sphere, 6, 2, 3, 6, 2},
      {ShapeKind::Box, 16, 8, 2, 16, 8},      {ShapeKind::Plane, 16, 8, 2, 16, 8},
  };
  for (const Case& c : cases) {
    ShapeDesc d = Make(c.kind);
    d.segments = c.segments;
    d.rings = c.rings;
    const ShapeDesc lod = CoarserShape(d, c.level);
    EXPECT_EQ(lod.segments, c.wantSegments) << ShapeKindName(c.kind) << " level " << c.level;
    EXPECT_EQ(lod.rings, c.wantRings) << ShapeKindName(c.kind) << " level " << c.level;
  }
}

TEST(ShapeKeyTest, EqualParametersShareAKeyAndRelevantChangesDoNot) {
  ShapeDesc a = Make(ShapeKind::Sphere), b = a;
  b.size = {9, 9, 9};  // a sphere ignores the box size
  EXPECT_EQ(ShapeKey(a), ShapeKey(b));
  b.radius = 0.7f;
  EXPECT_NE(ShapeKey(a), ShapeKey(b));
  // Undoes the radius change, so that faceted is the only difference left to tell the keys apart.
  b = a;
  b.faceted = true;
  EXPECT_NE(ShapeKey(a), ShapeKey(b));
}

TEST(ShapeKindTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (ShapeKind k :
       {ShapeKind::Box, ShapeKind::RoundedBox, ShapeKind::Sphere, ShapeKind::Capsule,
        ShapeKind::Cylinder, ShapeKind::Cone, ShapeKind::Torus, ShapeKind::Plane, ShapeKind::Tube})
    EXPECT_EQ(ParseShapeKind(ShapeKindName(k)), k);
  // Parsing ignores case.
  EXPECT_EQ(ParseShapeKind("ROUNDEDBOX"), ShapeKind::RoundedBox);
  EXPECT_FALSE(ParseShapeKind("pyramid").has_value());
}

TEST(ShapeTest, DegenerateParametersAreClampedToABuildableShape) {
  ShapeDesc d = Make(ShapeKind::Sphere);
  d.segments = 0;
  d.rings = -4;
  d.radius = -1.0f;
  // Only a valid, non-empty mesh is required here; the values the parameters are clamped to are
  // left open.
  const MeshData mesh = BuildShape(d);
  EXPECT_EQ(ValidateMesh(mesh), "");
  EXPECT_GT(mesh.TriangleCount(), 0u);
}

}  // namespace
}  // namespace sky
