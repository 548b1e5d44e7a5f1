#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace sky {
namespace {

// Size classes 32 B .. 1 MiB, powers of two; larger blocks go straight to the C heap.
constexpr int kMinShift = 5;
constexpr int kClasses = 16;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// Every block starts with this header, 16 bytes so the payload keeps malloc's alignment.
struct alignas(16) Header {
  std::uint32_t sizeClass;
  Header* next;  // free-list link while the block is free
};

struct Pool {
  std::mutex mutex;
  std::array<Header*, kClasses> free{};
  std::size_t heapBlocks = 0;
};

Pool& ThePool() {
  static Pool pool;  // never destroyed before Bullet's last free: blocks are simply kept
  return pool;
}

int ClassOf(std::size_t size) {
  int c = 0;
  while (c < kClasses && (std::size_t{1} << (c + kMinShift)) < size) ++c;
  return c;
}

void* Allocate(std::size_t size) {
  const int c = ClassOf(size);
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (c < kClasses && pool.free[c]) {
    Header* h = pool.free[c];
    pool.free[c] = h->next;
    return h + 1;
  }
  const std::size_t bytes = c < kClasses ? (std::size_t{1} << (c + kMinShift)) : size;
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!h) return nullptr;
  ++pool.heapBlocks;
  h->sizeClass = c < kClasses ? static_cast<std::uint32_t>(c) : kLarge;
  h->next = nullptr;
  return h + 1;
}

void Free(void* block) {
  if (!block) return;
  Header* h = static_cast<Header*>(block) - 1;
  if (h->sizeClass == kLarge) {
    std::free(h);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  h->next = pool.free[h->sizeClass];
  pool.free[h->sizeClass] = h;
}

}  // namespace

void InstallBulletAllocator() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

std::size_t BulletHeapBlocks() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.heapBlocks;
}

}  // namespace sky
