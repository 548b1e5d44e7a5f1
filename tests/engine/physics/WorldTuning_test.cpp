// Tuning that the game relies on: thrown bodies never tunnel through a platform, and two runs of
// the same scene give the same result bit for bit.

#include <cstring>
#include <random>

#include "engine/physics/WorldFixture.h"

namespace sky::test {
namespace {

struct Throw {
  const char* name;
  ShapeDef shape;
  glm::vec3 velocity;
};

ShapeDef Sphere(float r) {
  ShapeDef d;
  d.type = ShapeType::Sphere;
  d.radius = r;
  return d;
}

ShapeDef Capsule(float r, float h) {
  ShapeDef d;
  d.type = ShapeType::Capsule;
  d.radius = r;
  d.height = h;
  return d;
}

ShapeDef Box(glm::vec3 half) {
  ShapeDef d;
  d.halfExtents = half;
  return d;
}

// Throws one body from height `from` at a 1-unit-thick platform, wide enough that it cannot
// slide off, and reports the lowest the body got.
float LowestAfterThrow(const Throw& t, bool continuous, float from) {
  PhysicsWorld world;
  ShapeDef platform = Box({200, 0.5f, 200});
  platform.local.position = {0, -0.5f, 0};  // top at y = 0, bottom at y = -1
  world.CreateShape({}, platform);
  BodyDef def;
  def.pose.position = {0, from, 0};
  def.pose.rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 0, 1)));
  def.linearVelocity = t.velocity;
  const BodyId body = world.CreateBody(def);
  world.CreateShape(body, t.shape);
  if (!continuous) world.SetContinuous(body, 0.0f, 0.0f);
  float lowest = 10.0f;
  for (int i = 0; i < 150; ++i) {
    world.Step(kStep);
    lowest = std::min(lowest, world.GetPose(body).position.y);
  }
  return lowest;
}

TEST(WorldTuning, ThrownBodiesNeverTunnelThroughAPlatform) {
  const glm::vec3 down = {0, -40, 0};
  const glm::vec3 slanted = glm::normalize(glm::vec3(1, -1, 0.5f)) * 40.0f;
  const Throw throws[] = {
      {"small sphere down", Sphere(0.08f), down},
      {"sphere slanted", Sphere(0.2f), slanted},
      {"limb capsule down", Capsule(0.1f, 0.6f), down},
      {"limb capsule slanted", Capsule(0.1f, 0.6f), slanted},
      {"thin box down", Box({0.3f, 0.05f, 0.2f}), down},
      {"faster than asked", Sphere(0.08f), {0, -60, 0}},
  };
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.name);
    // Several release heights, so the last step before impact ends at every depth.
    for (int k = 0; k < 8; ++k) EXPECT_GT(LowestAfterThrow(t, true, 4.0f + 0.1f * k), -0.2f) << k;
  }
}

TEST(WorldTuning, WithoutContinuousCollisionTheSmallSphereWouldTunnel) {
  // Guards the test above: the same throws with the swept sphere off fall through.
  int through = 0;
  for (int k = 0; k < 8; ++k) {
    through += LowestAfterThrow({"small sphere", Sphere(0.08f), {0, -40, 0}}, false,
                                4.0f + 0.1f * k) < -1.0f;
  }
  EXPECT_GT(through, 0);
}

// A heap of random bodies, some chained by joints, tumbling onto a platform.
std::vector<float> Tumble(uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> spread(-2.0f, 2.0f);
  PhysicsWorld world;
  ShapeDef platform = Box({6, 0.5f, 6});
  platform.local.position = {0, -0.5f, 0};
  world.CreateShape({}, platform);
  std::vector<BodyId> bodies;
  for (int i = 0; i < 40; ++i) {
    BodyDef def;
    def.pose.position = {spread(random), 2.0f + 0.5f * float(i), spread(random)};
    def.pose.rotation =
        glm::normalize(glm::quat(1.0f, spread(random), spread(random), spread(random)));
    def.angularVelocity = {spread(random), spread(random), spread(random)};
    const BodyId b = world.CreateBody(def);
    world.CreateShape(b, i % 3 == 0   ? Capsule(0.15f, 0.7f)
                         : i % 3 == 1 ? Sphere(0.25f)
                                      : Box({0.3f, 0.2f, 0.25f}));
    if (i % 4 != 0 && !bodies.empty()) {
      JointDef j;
      j.body = b;
      j.connectedBody = bodies.back();
      j.anchor = {0, 0.3f, 0};
      j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
      j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Limited;
      j.lowAngularXLimit = -0.5f;
      j.highAngularXLimit = 0.8f;
      j.angularYLimit = j.angularZLimit = 0.4f;
      world.CreateJoint(j);
    }
    bodies.push_back(b);
  }
  std::vector<float> out;
  for (int step = 0; step < 300; ++step) world.Step(kStep);
  for (BodyId b : bodies) {
    const Pose p = world.GetPose(b);
    out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                           p.rotation.y, p.rotation.z});
  }
  return out;
}

TEST(WorldTuning, SameSeedSameResult) {
  const std::vector<float> first = Tumble(7);
  const std::vector<float> second = Tumble(7);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(Tumble(8), first);  // the seed does reach the scene
}

}  // namespace
}  // namespace sky::test
