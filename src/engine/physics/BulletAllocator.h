#pragma once
// Bullet's heap, pooled: Bullet frees and regrows its per-step arrays (predictive contacts, island
// lists, solver pools, broadphase nodes) on every step, so its allocations are served from free
// lists by size class, and blocks are kept for reuse instead of going back to the C heap. Memory
// held is bounded by the largest set of blocks alive at once.

#include <cstddef>

namespace sky {

// Routes Bullet's allocations through the pool; idempotent and thread-safe. Must run before
// Bullet's first allocation (every PhysicsWorld calls it before it builds anything).
void InstallBulletAllocator();
// Tops the pool up to `count` free blocks of every size class up to `maxSize` bytes, so that the
// first large island, solver pool or pair table of a level does not reach the C heap in play.
// Call while a level loads; repeated calls add nothing once the blocks are there.
void ReserveBulletBlocks(int count, std::size_t maxSize);

}  // namespace sky
