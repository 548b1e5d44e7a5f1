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
  // Tops up the free list of `size`'s class to at least `count` blocks, so that a burst that
  // needs more blocks of it at once than ever before (the first death, the first tug of war)
  // finds them. O(count); requests above the largest class are ignored.
  void Reserve(std::size_t size, int count);
  // Reserve for every class from 32 bytes up to `maxSize`.
  void ReserveUpTo(std::size_t maxSize, int count);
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
