/*
 * Hands out memory blocks in power-of-two size classes and keeps freed ones on a linked list per
 * class for reuse. The hidden header before each payload records its class, so Free needs no size.
 * Sizes beyond the largest class go straight to malloc and free. One mutex guards the lists and
 * the block count.
 */
#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>

namespace sky {
namespace {

constexpr int kMinShift = 5;  // the smallest class holds 32 bytes
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

}  // namespace

// Every block starts with this header, 16 bytes so the payload keeps malloc's alignment.
struct alignas(16) BlockPool::Header {
  std::uint32_t sizeClass;
  Header* next;  // free-list link while the block is free
};

void* BlockPool::Allocate(std::size_t size) {
  // Finds the smallest class that fits: 100 bytes skip 32 and 64 and take class 2, 128 bytes.
  int c = 0;
  while (c < kClasses && (std::size_t{1} << (c + kMinShift)) < size) ++c;
  std::lock_guard lock(mutex_);
  if (c < kClasses && free_[c]) {
    Header* h = free_[c];
    free_[c] = h->next;
    return h + 1;
  }
  const std::size_t bytes = c < kClasses ? (std::size_t{1} << (c + kMinShift)) : size;
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!h) return nullptr;
  ++heapBlocks_;
  h->sizeClass = c < kClasses ? static_cast<std::uint32_t>(c) : kLarge;
  h->next = nullptr;
  return h + 1;
}

void BlockPool::Free(void* block) {
  if (!block) return;
  Header* h = static_cast<Header*>(block) - 1;
  if (h->sizeClass == kLarge) {
    std::free(h);
    return;
  }
  std::lock_guard lock(mutex_);
  // `sizeClass` is left as it was, ready for the next Allocate.
  h->next = free_[h->sizeClass];
  free_[h->sizeClass] = h;
}

void BlockPool::Reserve(std::size_t size, int count) {
  int c = 0;
  while (c < kClasses && (std::size_t{1} << (c + kMinShift)) < size) ++c;
  if (c >= kClasses) return;
  std::lock_guard lock(mutex_);
  int have = 0;
  // Blocks already free count towards the target, so repeated calls only top the list up.
  for (Header* h = free_[c]; h && have < count; h = h->next) ++have;
  for (; have < count; ++have) {
    auto* h =
        static_cast<Header*>(std::malloc(sizeof(Header) + (std::size_t{1} << (c + kMinShift))));
    if (!h) return;
    ++heapBlocks_;
    h->sizeClass = static_cast<std::uint32_t>(c);
    h->next = free_[c];
    free_[c] = h;
  }
}

void BlockPool::ReserveUpTo(std::size_t maxSize, int count) {
  for (std::size_t size = std::size_t{1} << kMinShift; size <= maxSize; size *= 2) {
    Reserve(size, count);
  }
}

std::size_t BlockPool::heapBlocks() const {
  std::lock_guard lock(mutex_);
  return heapBlocks_;
}

}  // namespace sky
