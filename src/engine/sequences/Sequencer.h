#pragma once
// Runs the timed sequences of one scene. Owned by the Scene, which calls the Resume* functions
// at fixed points of its frame; components reach it through Component::StartSequence.

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/sequences/Sequence.h"

namespace sky {

struct SequenceClock {
  double gameTime = 0.0;
  double realTime = 0.0;
  uint64_t frame = 0;
  uint64_t fixedStep = 0;
};

class Sequencer {
 public:
  Sequencer();
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Starts `sequence` owned by `owner` (null id: owned by the engine, stopped only by handle) and
  // runs it to its first wait. Returns an empty handle if it finished at once.
  SequenceHandle Start(Sequence sequence, ObjectId owner);
  // Stops a running sequence; a sequence may stop itself. Stale handles are ignored.
  void Stop(SequenceHandle handle);
  // Stops every sequence owned by `owner`. O(running sequences).
  void StopOwnedBy(ObjectId owner);
  void StopAll();
  bool IsRunning(SequenceHandle handle) const;
  int RunningCount() const { return static_cast<int>(active_.size()) - pendingFree_; }

  // Resumes the waits that are due: frame waits after the updates, fixed-step waits after each
  // physics step.
  void ResumeFrame(const SequenceClock& clock);
  void ResumeFixedStep(const SequenceClock& clock);

  // The scene's clock as of now; set at the start of every frame and after every fixed step.
  void SetClock(const SequenceClock& clock) { clock_ = clock; }

  // Called by the awaitables; false resumes at once (the awaited sequence has already ended).
  static bool SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                             SequenceHandle target);
  static void OnSequenceThrew();

 private:
  struct Entry {
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumeAt;
    ObjectId owner;
    uint32_t generation = 1;
    WaitKind kind = WaitKind::NextFrame;
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    double until = 0.0;
    uint64_t suspendedFrame = 0;
    uint64_t suspendedStep = 0;
    SequenceHandle target;
  };

  bool Due(const Entry& e, const SequenceClock& clock, bool fixedPass) const;
  void Run(uint32_t index);
  void Free(uint32_t index);
  void Sweep();

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // indices of live entries, in start order
  int pendingFree_ = 0;
  SequenceClock clock_;
};

}  // namespace sky
