// Bodies made in play beyond the most the world ever held (several death bodies at once): with
// the world's room reserved at load, making and destroying them never reaches the heap, and the
// handles come out as they would have without the reserve, so play stays the same.

#include <gtest/gtest.h>

#include <vector>

#include "engine/memory/AllocationCounter.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {
namespace {

// A ragdoll's worth of bodies into `bodies` (its room taken by the caller): each a capsule
// jointed to the one before, as limbs are.
void MakeChain(PhysicsWorld& world, int count, std::vector<BodyId>& bodies) {
  bodies.clear();
  for (int i = 0; i < count; ++i) {
    BodyDef body;
    body.pose.position = glm::vec3(0.0f, 1.0f + 0.4f * i, 0.0f);
    const BodyId id = world.CreateBody(body);
    ShapeDef shape;
    shape.type = ShapeType::Capsule;
    shape.radius = 0.1f;
    shape.height = 0.4f;
    world.CreateShape(id, shape);
    if (!bodies.empty()) {
      JointDef joint;
      joint.body = id;
      joint.connectedBody = bodies.back();
      joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
      world.CreateJoint(joint);
    }
    bodies.push_back(id);
  }
}

std::vector<BodyId> MakeChain(PhysicsWorld& world, int count) {
  std::vector<BodyId> bodies;
  bodies.reserve(size_t(count));
  MakeChain(world, count, bodies);
  return bodies;
}

void DestroyAll(PhysicsWorld& world, const std::vector<BodyId>& bodies) {
  for (BodyId id : bodies) world.DestroyBody(id);
}

TEST(PhysicsReserve, BodiesPastTheHighWaterMadeAndDestroyedWithoutAllocating) {
  constexpr int kLevelBodies = 12, kDeathBodies = 36;
  PhysicsWorld reserved, plain;
  // Both held a level's bodies once and let some of them go.
  std::vector<BodyId> reservedLevel = MakeChain(reserved, kLevelBodies);
  std::vector<BodyId> plainLevel = MakeChain(plain, kLevelBodies);
  for (int i = 0; i < kLevelBodies; i += 3) {
    reserved.DestroyBody(reservedLevel[size_t(i)]);
    plain.DestroyBody(plainLevel[size_t(i)]);
  }
  const int room = kLevelBodies + kDeathBodies;
  reserved.Reserve(room, room, room);
  ReserveBulletBlocks(4 * kDeathBodies, 8 * 1024);  // Bullet's own objects: its block pool

  // Several death bodies at once, then gone again.
  auto cycle = [&](PhysicsWorld& world, std::vector<BodyId>& bodies) {
    MakeChain(world, kDeathBodies, bodies);
    DestroyAll(world, bodies);
  };
  std::vector<BodyId> first, plainFirst;
  first.reserve(kDeathBodies);
  plainFirst.reserve(kDeathBodies);
  const std::uint64_t before = ThreadAllocations();
  cycle(reserved, first);
  EXPECT_EQ(ThreadAllocations() - before, 0u);

  reserved.Reserve(room, room, room);  // again at the next level start: nothing changes
  auto sameHandles = [](const std::vector<BodyId>& a, const std::vector<BodyId>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].index, b[i].index) << "body " << i;
      EXPECT_EQ(a[i].generation, b[i].generation) << "body " << i;
    }
  };
  cycle(plain, plainFirst);
  sameHandles(first, plainFirst);
  sameHandles(MakeChain(reserved, kDeathBodies), MakeChain(plain, kDeathBodies));
  EXPECT_EQ(reserved.JointCount(), plain.JointCount());
}

}  // namespace
}  // namespace sky
