#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RefList.h"
#include "engine/scene/Transform.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

std::vector<Transform*> Live(const std::vector<Ref<Transform>>& list) {
  std::vector<Transform*> live;
  for (const Ref<Transform>& r : list)
    if (r) live.push_back(r.get());
  return live;
}

// Whatever order a scene unload takes, the entries left keep their order, and a removal front
// first never lets holes pile up past the compaction point.
TEST(RefList, RemovalsInAnyOrderKeepTheOrderOfWhatIsLeft) {
  constexpr int kCount = 100;
  struct Order {
    const char* name;
    int (*pick)(int step);
    bool stepsOverHoles;  // each search passes the holes left before it
  };
  const Order orders[] = {
      {"front first", [](int step) { return step; }, true},
      {"back first", [](int step) { return kCount - 1 - step; }, false},
      {"every other", [](int step) { return step * 2; }, true},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    testing::SceneHarness h;
    std::vector<Transform*> all;
    std::vector<Ref<Transform>> list;
    for (int i = 0; i < kCount; ++i) {
      all.push_back(&h.Create("o")->transform());
      AppendToRefList(list, all.back());
    }
    std::vector<bool> removed(kCount, false);
    for (int step = 0; step < kCount / 2; ++step) {
      EraseFromRefList(list, all[size_t(order.pick(step))]);
      removed[size_t(order.pick(step))] = true;
      if (order.stepsOverHoles) {
        EXPECT_LE(list.size() - Live(list).size(), size_t(kRefListHolesBeforeCompaction));
      }
    }
    std::vector<Transform*> expected;
    for (int i = 0; i < kCount; ++i)
      if (!removed[size_t(i)]) expected.push_back(all[size_t(i)]);
    EXPECT_EQ(Live(list), expected);
  }
}

// An entry that leaves and comes back takes the room it left: the list does not reallocate.
TEST(RefList, AnEntryComingBackReusesTheRoomItLeft) {
  testing::SceneHarness h;
  std::vector<Ref<Transform>> list;
  list.reserve(4);
  Transform* a = &h.Create("a")->transform();
  Transform* b = &h.Create("b")->transform();
  for (Transform* t : {a, b, &h.Create("c")->transform(), &h.Create("d")->transform()})
    AppendToRefList(list, t);
  const Ref<Transform>* room = list.data();
  for (int round = 0; round < 10; ++round) {
    EraseFromRefList(list, a);
    AppendToRefList(list, a);
  }
  EXPECT_EQ(list.data(), room);
  EXPECT_EQ(Live(list).size(), 4u);
  EXPECT_EQ(Live(list).back(), a) << "it comes back at the end";
  EraseFromRefList(list, b);
  EXPECT_EQ(Live(list).size(), 3u);
}

}  // namespace
}  // namespace sky
