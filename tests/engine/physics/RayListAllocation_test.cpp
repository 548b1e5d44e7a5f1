// A ray cast every physics step (a ragdoll's ground probe) fills a kept list: it must give the
// hits the returning cast gives, drop what the list held before, and stay off the heap once the
// list has grown to fit. This file counts this thread's global operator new calls for that.

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SceneFixture.h"

namespace {
thread_local long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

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

  const long before = gAllocations;
  for (int i = 0; i < 50; ++i)
    Physics::RaycastAll(from + glm::vec3(0.01f * i, 0, 0), down, &kept, 20.0f);
  EXPECT_EQ(gAllocations - before, 0) << "a warm cast into a kept list reached the heap";
  EXPECT_EQ(kept.size(), 4u);

  // A cast that meets nothing, or cannot be made, leaves the list empty rather than stale.
  Physics::RaycastAll({0, 10, 0}, {0, 1, 0}, &kept, 20.0f);
  EXPECT_TRUE(kept.empty());
  Physics::RaycastAll(from, {0, 0, 0}, &kept, 20.0f);
  EXPECT_TRUE(kept.empty());
}

}  // namespace
}  // namespace sky::test
