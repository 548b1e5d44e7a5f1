/*
 * Sequences run each other by handing over coroutine handles. Awaiting a nested sequence stores
 * the parent in the child's promise and switches straight into the child, and the child's final
 * suspend switches back. Frames come from one shared block pool, and plain waits are passed to the
 * sequencer.
 */
#include "engine/sequences/Sequence.h"

#include <new>

#include "engine/core/BlockPool.h"
#include "engine/sequences/Sequencer.h"

namespace sky {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A failed child leaves its parent parked; the sequencer then frees the whole chain.
  if (h.promise().continuation && !h.promise().failed) return h.promise().continuation;
  return std::noop_coroutine();
}

namespace {

BlockPool& FramePool() {
  static BlockPool* pool = new BlockPool;  // never destroyed: frames may outlive static teardown
  return *pool;
}

}  // namespace

void ReserveSequenceFrames(int count, std::size_t maxSize) {
  FramePool().ReserveUpTo(maxSize, count);
}

void* Sequence::promise_type::operator new(std::size_t size) {
  void* frame = FramePool().Allocate(size);
  if (!frame) throw std::bad_alloc();
  return frame;
}

void Sequence::promise_type::operator delete(void* frame) noexcept {
  FramePool().Free(frame);
}

void Sequence::promise_type::unhandled_exception() {
  // The exception is not rethrown, so the coroutine still reaches its final suspend, where this
  // flag keeps the parent from being resumed.
  failed = true;
  Sequencer::OnSequenceThrew();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    // The frame already held must be destroyed before its handle is overwritten, or nothing could
    // free it.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> parent) noexcept {
  handle_.promise().continuation = parent;
  return handle_;
}

bool WaitAwaiter::await_suspend(std::coroutine_handle<> h) const noexcept {
  return Sequencer::SuspendCurrent(h, kind, seconds, target);
}

}  // namespace sky
