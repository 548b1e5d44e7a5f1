// The hose mesh, meshes from data and particle bursts: the parts the game feeds every frame or
// loads from files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/render/FaceTextures.h"
#include "engine/render/MeshData.h"
#include "engine/render/Particles.h"
#include "engine/render/TubeMesh.h"

namespace sky {
namespace {

// Both tests and reruns share this folder, and create_directories accepts one that exists, so
// files from an earlier run may still be there. Tests must write what they read.
std::filesystem::path TempDir() {
  const char* tmp = std::getenv("SKY_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  dir /= "render";
  std::filesystem::create_directories(dir);
  return dir;
}

// Projects p onto the line through a and b and clamps to the ends. With a = (0, 1, 0), b = (0, 1,
// 8) and p = (0.1, 1, 2), t is 16 / 64 = 0.25 and the result 0.1. The ends must differ, or the
// division is by zero.
float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
  return glm::length(p - (a + (b - a) * t));
}

TEST(TubeMeshTest, RebuildAllocatesNothingAndKeepsItsSize) {
  TubeMesh tube;
  const size_t vertices = tube.Mesh().vertices.size(), indices = tube.Mesh().indices.size();
  const Vertex* storage = tube.Mesh().vertices.data();
  // Created after the tube, whose constructor may allocate, so that only the rebuilds are counted.
  test::AllocationCounter allocations;
  for (int frame = 0; frame < 100; ++frame) {
    const float t = frame * 0.1f;
    // The far end swings from side to side while one tension climbs from 0 to 9.9 and the other
    // falls from 20 to 10.1, so every frame has a new curve.
    tube.Rebuild({{0, 1, 0}, {0, 0, 1}, t, {std::sin(t) * 4, 1, 6}, {1, 0, 0}, 20 - t});
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(tube.Mesh().vertices.size(), vertices);
  EXPECT_EQ(tube.Mesh().indices.size(), indices);
  // The same address shows that the vertices were rewritten in place and not moved to another
  // buffer.
  EXPECT_EQ(tube.Mesh().vertices.data(), storage);
}

TEST(TubeMeshTest, StraightWithoutTensionBentByTensionRoundAlways) {
  TubeSetup setup;
  setup.radius = 0.1f;
  TubeMesh tube(setup);
  const glm::vec3 a(0, 1, 0), b(0, 1, 8);
  // Zero tension: every point of the rope lies on the straight line, one radius from it.
  tube.Rebuild({a, {1, 0, 0}, 0, b, {1, 0, 0}, 0});
  for (const Vertex& v : tube.Mesh().vertices) {
    EXPECT_LE(DistanceToSegment(v.position, a, b), 0.1f + 1e-4f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_LT(glm::length(tube.PointAt(0.5f) - (a + b) * 0.5f), 1e-4f);
  // Tension at the start along +X pulls the middle of the rope that way.
  tube.Rebuild({a, {1, 0, 0}, 20, b, {0, 0, 1}, 0});
  // The end points have x = 0, so only the pull at the start can move this point sideways.
  EXPECT_GT(tube.PointAt(0.3f).x, 0.5f);
  EXPECT_LT(glm::length(tube.PointAt(0.0f) - a), 1e-5f);
  EXPECT_LT(glm::length(tube.PointAt(1.0f) - b), 1e-5f);
  // Rings stay round: each ring vertex is one radius from the curve's sample at its ring.
  const int cols = setup.sides + 1;
  // Vertices are stored ring by ring, each ring having one more than the number of sides. With 8
  // sides a ring takes 9 places, so vertex 3 of ring 2 is at 2 * 9 + 3 = 21. A change to that
  // layout breaks this lookup.
  for (int k = 0; k <= setup.lengthSegments; ++k) {
    const glm::vec3 centre = tube.PointAt(float(k) / setup.lengthSegments);
    for (int j = 0; j < cols; ++j)
      EXPECT_NEAR(glm::length(tube.Mesh().vertices[size_t(k) * cols + j].position - centre), 0.1f,
                  1e-3f);
  }
}

TEST(TubeMeshTest, CoincidentEndsStillGiveAFiniteMesh) {
  TubeMesh tube;
  // Neither the zero distance nor the zero directions give the rope an axis, so normalising any of
  // them unguarded would produce NaN. An empty string from ValidateMesh means no problem was
  // found.
  tube.Rebuild({{1, 1, 1}, {0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}, 0});
  EXPECT_EQ(ValidateMesh(tube.Mesh()), "");
}

TEST(MeshDataTest, BuildsFromArraysAndNamesWhatIsWrong) {
  const std::vector<glm::vec3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // The winding decides the computed normal. For 0, 2, 1 the edges are (1, 0, 1) and (1, 0, 0),
  // whose cross product is (0, 1, 0), so the quad faces up.
  const std::vector<uint32_t> indices = {0, 2, 1, 0, 3, 2};
  std::string error;
  std::optional<MeshData> mesh = BuildMesh({.positions = quad, .indices = indices}, &error);
  ASSERT_TRUE(mesh) << error;
  for (const Vertex& v : mesh->vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f) << "computed normal";

  // Four positions allow indices 0 to 3, so the 7 in place 2 is the one to be named.
  const std::vector<uint32_t> outOfRange = {0, 1, 7};
  const std::vector<uint32_t> partial = {0, 1};
  const std::vector<glm::vec4> twoColours = {glm::vec4(1), glm::vec4(1)};
  struct Case {
    MeshArrays arrays;
    const char* mentions;
  } cases[] = {
      {{.positions = quad, .indices = outOfRange}, "index 2 is 7"},
      {{.positions = quad, .indices = partial}, "multiple of 3"},
      {{.positions = quad, .colors = twoColours, .indices = indices}, "2 colours for 4"},
      {{.indices = indices}, "no positions"},
  };
  // The same error string serves all the cases, so each failure has to write its own message: one
  // left from the case before would not contain the expected words.
  for (const Case& c : cases) {
    EXPECT_FALSE(BuildMesh(c.arrays, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(MeshDataTest, MeshFilesLoadAndBadFilesAreReportedWithTheirPath) {
  const std::filesystem::path dir = TempDir();
  const std::string good = (dir / "tri.json").string(), bad = (dir / "bad.json").string();
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is loaded.
  std::ofstream(good) << R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2],
                            "colors": [1,0,0,1, 0,1,0,1, 0,0,1,1]})";
  // Five numbers cannot be split into points of three.
  std::ofstream(bad) << R"({"positions": [0,0,0, 1,0], "indices": [0,1,2]})";
  std::optional<MeshData> mesh = LoadMeshJson(good);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->TriangleCount(), 1u);
  EXPECT_EQ(mesh->vertices[1].color, glm::vec4(0, 1, 0, 1));
  LogCapture log;
  EXPECT_FALSE(LoadMeshJson(bad));
  EXPECT_FALSE(LoadMeshJson((dir / "missing.json").string()));
  EXPECT_EQ(log.Count(LogLevel::Error, bad), 1) << log.Text();
  // Exactly one, so the error for the missing file must not mention positions.
  EXPECT_EQ(log.Count(LogLevel::Error, "positions"), 1) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Error, "missing.json"), 1) << log.Text();
}

TEST(ParticleTest, BurstsFlyFadeAndExpireWithinTheirPool) {
  ParticleSystem particles(16);
  BurstSetup s;
  s.count = 10;
  s.lifetime = 1.0f;
  // With jitter, gravity, drag and emit radius at zero, every particle moves in a straight line at
  // the same speed, and the values below can be worked out exactly.
  s.lifetimeJitter = 0.0f;
  s.speed = 2.0f;
  s.speedJitter = 0.0f;
  s.gravity = 0.0f;
  s.drag = 0.0f;
  s.emitRadius = 0.0f;
  s.spread = 30.0f;
  s.startSize = 1.0f;
  s.endSize = 0.0f;
  particles.Emit({0, 0, 0}, s);
  particles.Emit({0, 0, 0}, s);
  // Two bursts of 10 ask for 20 particles, and the last 4 find no room.
  EXPECT_EQ(particles.Alive().size(), 16u) << "the pool caps a burst";
  particles.Update(0.5f);
  for (const Particle& p : particles.Alive()) {
    // Speed 2 for 0.5 seconds is a distance of 1, so a particle 30 degrees off the vertical has y
    // = cos 30, about 0.866, the lowest allowed below. Half the lifetime also means half the size.
    EXPECT_NEAR(glm::length(p.position), 1.0f, 1e-4f);
    EXPECT_GT(p.position.y, std::cos(glm::radians(30.0f)) - 1e-3f) << "inside the cone";
    EXPECT_NEAR(p.Size(), 0.5f, 1e-4f);
    EXPECT_NEAR(p.Color().a, 0.5f, 1e-4f);
  }
  // Brings the age to 1.1, past the lifetime of 1.
  particles.Update(0.6f);
  EXPECT_TRUE(particles.Alive().empty());
}

TEST(FaceTest, EveryFaceIsDrawnAndReadsDifferently) {
  std::vector<Image> faces;
  for (FaceKind kind : kAllFaces) {
    Image face = DrawFace(kind, 64);
    ASSERT_EQ(face.width, 64);
    int ink = 0;
    // Alpha is the fourth byte of each pixel. Of the 4096 pixels, more than 136 and fewer than
    // 2048 must be mostly opaque.
    for (size_t i = 3; i < face.pixels.size(); i += 4) ink += face.pixels[i] > 128;
    EXPECT_GT(ink, 64 * 64 / 30) << FaceKindName(kind) << " has too little drawn";
    EXPECT_LT(ink, 64 * 64 / 2) << FaceKindName(kind) << " should stay see-through around";
    EXPECT_EQ(face.pixels[3], 0) << "corner transparent";
    // The list holds only the faces before this one, so each pair is compared once. Adding the
    // face first would compare it with itself.
    for (const Image& other : faces) EXPECT_NE(face.pixels, other.pixels) << FaceKindName(kind);
    faces.push_back(std::move(face));
  }
}

}  // namespace
}  // namespace sky
