#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Component::ChangeStateSequence(int panel, bool show, float delay) {
//     co_await Wait(delay);     // scaled game time; a wait of 0 lasts until the next frame
//     ...
//   }
//   SequenceHandle h = StartSequence(ChangeStateSequence(1, true, 0.5f));
//
// A sequence runs synchronously up to its first wait when started. Waits resume on the first
// frame whose time has reached the wait's end. Awaiting another `Sequence` runs it as a nested
// step; awaiting a `SequenceHandle` waits until that independent sequence has ended. All of a
// component's sequences stop when its object is destroyed or deactivated. The coroutine frame is
// allocated once at start; resuming a wait allocates nothing.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sky {

// Tops the pool of sequence frames up to `count` free blocks of every size class up to
// `maxSize` bytes: a level that starts more sequences at once than any before (a crowd's deaths)
// then finds their frames. Call while a level loads; repeated calls add nothing.
void ReserveSequenceFrames(int count, std::size_t maxSize);

class Sequencer;

// Generation-checked id of a running sequence; stale handles are harmless.
struct SequenceHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;  // parent sequence awaiting this one, if any
    bool failed = false;  // threw: the parent must not go on as if this step had worked
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Coroutine frames come from a pool of recycled blocks: starting a sequence in a steady
    // frame does not reach the heap once a frame of that size has been used and freed.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame) noexcept;
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  ~Sequence();

  // Nested step: the awaiting sequence continues when this one has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind : uint8_t { GameTime, RealTime, NextFrame, FixedStep, Sequence };

// Awaitables. They register the wait with the sequencer that is resuming the sequence.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  SequenceHandle target;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; frozen while the time scale is 0.
inline WaitAwaiter Wait(float seconds) {
  return {WaitKind::GameTime, seconds, {}};
}
// Seconds of real time; runs on while the game is frozen (ads).
inline WaitAwaiter WaitRealtime(float seconds) {
  return {WaitKind::RealTime, seconds, {}};
}
// Resumes on the next frame, whatever the time scale.
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0, {}};
}
// Resumes after the next fixed (physics) step.
inline WaitAwaiter NextFixedStep() {
  return {WaitKind::FixedStep, 0.0, {}};
}
// Resumes once an independently started sequence has ended (or at once if it already has).
inline WaitAwaiter WaitFor(SequenceHandle h) {
  return {WaitKind::Sequence, 0.0, h};
}

}  // namespace sky
