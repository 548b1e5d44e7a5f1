/*
 * Replaces the global new and delete with malloc and free, and tallies this thread's calls to new
 * while gCounting is above zero. A counter reports how far the tally has grown since its
 * construction.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t gAllocations = 0;
thread_local int gCounting = 0;
}  // namespace

void* operator new(size_t size) {
  if (gCounting) ++gAllocations;
  // malloc(0) may return null, which would look like running out of memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace sky::test {

AllocationCounter::AllocationCounter() : start_(gAllocations) {
  ++gCounting;
}
AllocationCounter::~AllocationCounter() {
  --gCounting;
}
size_t AllocationCounter::Count() const {
  return gAllocations - start_;
}

}  // namespace sky::test
