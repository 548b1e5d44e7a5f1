// A ray cast every physics step (a ragdoll's ground probe) fills a kept list: it must give the
// hits the returning cast gives, drop what the list held before, and stay off the heap once the
// list has grown to fit. The render tests' allocation counter (linked in) counts the heap calls.

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SceneFixture.h"
#include "engine/render/AllocationCounter.h"

namespace sky::test {
namespace {

TEST_F(PhysicsScene, RayIntoAKeptListMatchesTheReturnedHitsAndStaysOffTheHeapOnceWarm) {
  Ground();
  // Made far to near, so the world's own order is not already nearest first.
  StaticBox("Low", {0, 1, 0}, {1, 0.5f, 1});
  StaticBox("Mid", {0, 3, 0}, {1, 0.5f, 1});
  Ball("High", {0, 5, 0});
  h.Step(1);

  const glm::vec3 from(0, 10, 0), down(0, -1, 0);
  const std::vector<RaycastHit> returned = Physics::RaycastAll(from, down, 20.0f);
  ASSERT_EQ(returned.size(), 4u);

  std::vector<RaycastHit> kept(7);  // stale entries from an earlier cast
  Physics::RaycastAll(from, down, &kept, 20.0f);
  ASSERT_EQ(kept.size(), returned.size());
  const char* nearestFirst[] = {"High", "Mid", "Low", "Ground"};
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].collider->gameObject().name, nearestFirst[i]) << "hit " << i;
    EXPECT_EQ(kept[i].collider, returned[i].collider) << "hit " << i;
    EXPECT_FLOAT_EQ(kept[i].distance, returned[i].distance) << "hit " << i;
  }

  AllocationCounter counter;
  for (int i = 0; i < 50; ++i)
    Physics::RaycastAll(from + glm::vec3(0.01f * i, 0, 0), down, &kept, 20.0f);
  EXPECT_EQ(counter.Count(), 0u) << "a warm cast into a kept list reached the heap";
  EXPECT_EQ(kept.size(), 4u);

  // A cast that meets nothing, or cannot be made, leaves the list empty rather than stale.
  Physics::RaycastAll({0, 10, 0}, {0, 1, 0}, &kept, 20.0f);
  EXPECT_TRUE(kept.empty());
  Physics::RaycastAll(from, {0, 0, 0}, &kept, 20.0f);
  EXPECT_TRUE(kept.empty());
}

}  // namespace
}  // namespace sky::test
