#pragma once
// A heap of recycled blocks by power-of-two size class (32 B .. 1 MiB): a freed block goes on its
// class's free list and serves the next request of that class, so a steady workload that frees
// and takes again stops reaching the C heap. Blocks are never given back; larger requests go to
// the C heap directly. Thread-safe (one lock per call).

#include <array>
#include <cstddef>
#include <mutex>

namespace sky {

class BlockPool {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // A block of at least `size` bytes, aligned as malloc aligns; null when the heap is exhausted.
  void* Allocate(std::size_t size);
  // Takes back a block of this pool (null is ignored).
  void Free(void* block);
  // Blocks taken from the C heap so far: stops growing once the pool is warm.
  std::size_t heapBlocks() const;

 private:
  static constexpr int kClasses = 16;
  struct Header;
  mutable std::mutex mutex_;
  std::array<Header*, kClasses> free_{};
  std::size_t heapBlocks_ = 0;
};

}  // namespace sky
