// Topping a block pool up ahead of a burst: the reserved blocks serve the burst without reaching
// the C heap, and topping up again (every level start) adds nothing while they are there.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BlockPool.h"

namespace sky {
namespace {

TEST(BlockPoolReserve, ReservedBlocksServeABurstAndRepeatedTopUpsAddNothing) {
  BlockPool pool;
  pool.Reserve(100, 3);  // the 128-byte class
  const std::size_t reserved = pool.heapBlocks();
  EXPECT_EQ(reserved, 3u);
  pool.Reserve(120, 3);
  EXPECT_EQ(pool.heapBlocks(), reserved) << "a second top-up of the same class added blocks";

  std::vector<void*> burst;
  for (int i = 0; i < 3; ++i) burst.push_back(pool.Allocate(65 + i * 20));
  EXPECT_EQ(pool.heapBlocks(), reserved) << "the burst went to the heap despite the reserve";
  burst.push_back(pool.Allocate(128));
  EXPECT_EQ(pool.heapBlocks(), reserved + 1) << "a fourth block needs the heap";

  // With blocks out, a top-up counts only the free ones.
  pool.Reserve(128, 2);
  EXPECT_EQ(pool.heapBlocks(), reserved + 3);
  for (void* block : burst) pool.Free(block);
  pool.Reserve(128, 6);
  EXPECT_EQ(pool.heapBlocks(), reserved + 3) << "six blocks were already free";
}

TEST(BlockPoolReserve, ReservesEveryClassUpToTheLimitAndIgnoresLargeRequests) {
  BlockPool pool;
  pool.ReserveUpTo(1024, 2);  // 32, 64, .., 1024: six classes
  EXPECT_EQ(pool.heapBlocks(), 12u);
  pool.Reserve(std::size_t{64} << 20, 4);  // above the largest class: served directly, never kept
  EXPECT_EQ(pool.heapBlocks(), 12u);
  void* small = pool.Allocate(20);
  void* mid = pool.Allocate(1000);
  EXPECT_EQ(pool.heapBlocks(), 12u);
  pool.Free(small);
  pool.Free(mid);
}

}  // namespace
}  // namespace sky
