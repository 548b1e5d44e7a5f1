/*
 * Serves Bullet's heap calls from one process-wide BlockPool, created on first use and shared by
 * the allocation hooks and the reserve call.
 */
#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <mutex>

#include "engine/core/BlockPool.h"

namespace sky {
namespace {

BlockPool& ThePool() {
  static BlockPool* pool = new BlockPool;  // never destroyed: Bullet may free after exit starts
  return *pool;
}

void* Allocate(std::size_t size) {
  return ThePool().Allocate(size);
}

void Free(void* block) {
  ThePool().Free(block);
}

}  // namespace

void ReserveBulletBlocks(int count, std::size_t maxSize) {
  ThePool().ReserveUpTo(maxSize, count);
}

void InstallBulletAllocator() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The pool exists before Bullet gets the hooks, so it is not first built inside a Bullet
    // allocation.
    ThePool();
    btAlignedAllocSetCustom(Allocate, Free);
  });
}

}  // namespace sky
