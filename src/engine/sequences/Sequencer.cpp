#include "engine/sequences/Sequencer.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace sky {
namespace {

// Waits compare accumulated frame times; this absorbs the rounding of adding 1/60 many times.
constexpr double kTimeEpsilon = 1e-6;

struct Current {
  Sequencer* sequencer = nullptr;
  uint32_t entry = 0;
};
thread_local Current g_current;

}  // namespace

Sequencer::Sequencer() {
  entries_.reserve(256);
  entries_.emplace_back();  // index 0 is the null handle
  active_.reserve(256);
}

Sequencer::~Sequencer() {
  StopAll();
}

SequenceHandle Sequencer::Start(Sequence sequence, ObjectId owner) {
  Sequence::Handle handle = sequence.release();
  if (!handle) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
    // Room for every entry to be freed at once, taken as entries are made (a sweep in play must
    // not grow the free list).
    free_.reserve(entries_.capacity());
  }
  Entry& e = entries_[index];
  e.root = handle;
  e.resumeAt = handle;
  e.owner = owner;
  e.alive = true;
  e.running = false;
  e.stopRequested = false;
  e.kind = WaitKind::NextFrame;
  active_.push_back(index);
  SequenceHandle result{index, e.generation};
  Run(index);
  return IsRunning(result) ? result : SequenceHandle{};
}

void Sequencer::Run(uint32_t index) {
  Current saved = g_current;
  g_current = {this, index};
  std::coroutine_handle<> h = std::exchange(entries_[index].resumeAt, {});
  entries_[index].running = true;
  h.resume();
  g_current = saved;
  Entry& e = entries_[index];  // entries_ may have grown while it ran
  e.running = false;
  if (e.root.done() || e.stopRequested || !e.resumeAt) Free(index);
}

void Sequencer::Free(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.alive) return;
  e.alive = false;
  ++e.generation;
  std::coroutine_handle<> root = std::exchange(e.root, {});
  e.resumeAt = {};
  ++pendingFree_;
  root.destroy();  // destroys nested child sequences with it
}

void Sequencer::Sweep() {
  if (pendingFree_ == 0) return;
  auto dead = [this](uint32_t i) {
    if (entries_[i].alive) return false;
    free_.push_back(i);
    return true;
  };
  active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
  pendingFree_ = 0;
}

void Sequencer::Stop(SequenceHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = entries_[handle.index];
  if (e.running) {
    e.stopRequested = true;
    return;
  }
  Free(handle.index);
}

void Sequencer::StopOwnedBy(ObjectId owner) {
  // By index: freeing a frame runs its destructors, which may start sequences.
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t index = active_[i];
    Entry& e = entries_[index];
    if (!e.alive || e.owner != owner) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      Free(index);
    }
  }
}

void Sequencer::StopAll() {
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t index = active_[i];
    if (entries_[index].alive && !entries_[index].running) Free(index);
  }
  Sweep();
}

bool Sequencer::IsRunning(SequenceHandle handle) const {
  if (handle.index == 0 || handle.index >= entries_.size()) return false;
  const Entry& e = entries_[handle.index];
  return e.alive && e.generation == handle.generation;
}

bool Sequencer::Due(const Entry& e, const SequenceClock& clock, bool fixedPass) const {
  if (fixedPass) return e.kind == WaitKind::FixedStep && clock.fixedStep > e.suspendedStep;
  if (clock.frame <= e.suspendedFrame) return false;  // every wait lasts at least one frame
  switch (e.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameTime:
      return clock.gameTime + kTimeEpsilon >= e.until;
    case WaitKind::RealTime:
      return clock.realTime + kTimeEpsilon >= e.until;
    case WaitKind::Sequence:
      return !IsRunning(e.target);
    case WaitKind::FixedStep:
      return false;
  }
  return false;
}

void Sequencer::ResumeFrame(const SequenceClock& clock) {
  clock_ = clock;
  const size_t n = active_.size();  // sequences started while resuming wait for the next frame
  int freed = pendingFree_;
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    const Entry& e = entries_[index];
    if (!e.alive || e.running || e.stopRequested || !e.resumeAt) continue;
    if (Due(e, clock, false)) Run(index);
  }
  // A sequence that ended in this pass may be awaited by one checked before it: those waiters go
  // on in this frame too, whatever their start order. Each waiter resumes once per frame at most,
  // so this ends.
  while (pendingFree_ > freed) {
    freed = pendingFree_;
    for (size_t i = 0; i < n; ++i) {
      uint32_t index = active_[i];
      const Entry& e = entries_[index];
      if (!e.alive || e.running || e.stopRequested || !e.resumeAt) continue;
      if (e.kind == WaitKind::Sequence && Due(e, clock, false)) Run(index);
    }
  }
  Sweep();
}

void Sequencer::ResumeFixedStep(const SequenceClock& clock) {
  clock_ = clock;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    const Entry& e = entries_[index];
    if (!e.alive || e.running || e.stopRequested || !e.resumeAt) continue;
    if (Due(e, clock, true)) Run(index);
  }
  Sweep();
}

bool Sequencer::SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                               SequenceHandle target) {
  Sequencer* self = g_current.sequencer;
  if (!self) {
    Log::Error("a sequence waited outside the sequencer (start it with StartSequence)");
    return true;
  }
  if (kind == WaitKind::Sequence && !self->IsRunning(target)) return false;
  Entry& e = self->entries_[g_current.entry];
  e.resumeAt = h;
  e.kind = kind;
  e.target = target;
  e.suspendedFrame = self->clock_.frame;
  e.suspendedStep = self->clock_.fixedStep;
  e.until = (kind == WaitKind::RealTime ? self->clock_.realTime : self->clock_.gameTime) + seconds;
  return true;
}

void Sequencer::OnSequenceThrew() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  Log::Error(Str("a sequence stopped on an exception: ", what));
  if (g_current.sequencer) g_current.sequencer->entries_[g_current.entry].stopRequested = true;
}

}  // namespace sky
