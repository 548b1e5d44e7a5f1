#pragma once
// Counts heap allocations (malloc, calloc, realloc, aligned allocations, and so every operator new)
// made on the calling thread. Only executables that link the `sky_alloc_counter` object library
// count; there it replaces the C allocator's entry points with thin forwarding ones (one
// thread-local increment per call). Elsewhere the functions below are missing at link time, so a
// caller cannot read a count of zero by mistake.

#include <cstddef>
#include <cstdint>

namespace sky {

// Allocations made so far on the calling thread. O(1).
std::uint64_t ThreadAllocations();

// Called (on the allocating thread, never re-entered) for every allocation while set; null stops
// it. For tests that want to know where an allocation came from; the hook itself may allocate.
using AllocationHook = void (*)(std::size_t bytes);
void SetAllocationHook(AllocationHook hook);

}  // namespace sky
