#include "AllocationCounter.h"

#include <cerrno>

// glibc's own entry points: the replacements below forward to them, so memory from either side
// is freed by glibc's free (which is not replaced).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Local-exec thread-locals of trivial type: reading them never allocates (no lazy TLS set-up).
thread_local std::uint64_t t_allocations = 0;
thread_local bool t_inHook = false;
sky::AllocationHook g_hook = nullptr;

void Count(std::size_t bytes) {
  ++t_allocations;
  sky::AllocationHook hook = g_hook;
  if (!hook || t_inHook) return;
  t_inHook = true;
  hook(bytes);
  t_inHook = false;
}

}  // namespace

namespace sky {

std::uint64_t ThreadAllocations() {
  return t_allocations;
}

void SetAllocationHook(AllocationHook hook) {
  g_hook = hook;
}

}  // namespace sky

// Sanitizer builds keep their own allocator: nothing is replaced there and counts stay at zero.
// So does the browser build: emscripten's allocator has no __libc_memalign to forward to.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(__EMSCRIPTEN__)
extern "C" {

void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  Count(size);
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count(size);
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"
#endif
