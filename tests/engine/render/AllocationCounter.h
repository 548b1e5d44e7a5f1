#pragma once
// Counts heap allocations made on this thread while a counter is alive, to prove that the
// per-frame paths (rope rebuild, steady frames) allocate nothing.

#include <cstddef>

namespace sky::test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  size_t Count() const;

 private:
  size_t start_;
};

}  // namespace sky::test
