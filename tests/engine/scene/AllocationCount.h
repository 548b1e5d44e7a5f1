#pragma once
// The scene tests replace the global operator new (SequenceTest.cpp) to count allocations: the
// per-frame paths promise to allocate nothing once warmed up.

#include <functional>

namespace sky::testing {

// Number of global operator new calls made while `work` ran.
long AllocationsDuring(const std::function<void()>& work);

}  // namespace sky::testing
