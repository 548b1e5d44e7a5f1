/*
 * Runs coroutine sequences on components in a harness scene and checks on which frame each wait
 * resumes, what stops a sequence, and that resuming allocates nothing. Most tests start coroutines
 * of Runner, step the scene frame by frame and compare a log whose entries carry the frame number.
 * FrameGuard locals count the coroutines that were freed. The global new and delete replaced here
 * serve the whole test program, and other tests count with them through AllocationsDuring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/sequences/Sequence.h"
#include "engine/time/Time.h"
#include "support/SceneHarness.h"

// Counts global allocations while `g_countAllocations` is set: resuming a wait must not allocate.
// GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_countAllocations{false};
}  // namespace

// The counter is cleared before the flag goes up, so earlier allocations don't count. The flag is
// global, so allocations on other threads during the work do. The caller builds the std::function
// before counting starts, so its own storage stays out of the result.
long sky::testing::AllocationsDuring(const std::function<void()>& work) {
  g_allocations = 0;
  g_countAllocations = true;
  work();
  g_countAllocations = false;
  return g_allocations.load();
}

namespace {
// A zero size asks for one byte, because malloc(0) may return null while operator new must not.
// Nothing in here may use new, or it would call itself.
void* Allocate(std::size_t size) {
  if (g_countAllocations.load(std::memory_order_relaxed)) ++g_allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain form is replaced, so that each allocation pairs with the matching free.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace sky {
namespace {

using Lines = std::vector<std::string>;

// Counts destroyed coroutine frames: a stopped sequence must be freed, not just forgotten.
struct FrameGuard {
  // The counter must outlive the coroutine. As a local of the coroutine body, the guard adds one
  // whether the body ends, throws or is destroyed while suspended. A body that never began to run
  // has no guard and counts nothing.
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

// Its coroutines are member functions that work on this object's fields, so the component must
// stay alive as long as one of them can run. WaitForOther holds no guard and is not counted in
// framesDestroyed.
class Runner : public Component {
 public:
  Lines log;
  int framesDestroyed = 0;
  // Started from Update on frame `startFrame`, when set.
  std::function<Sequence(Runner&)> make;
  uint64_t startFrame = 1;
  SequenceHandle started;

  void Update() override {
    if (make && Time::frameCount() == startFrame) started = StartSequence(make(*this));
  }
  // Adds the current frame, as in "tick@5", so that comparing the log checks order and timing at
  // once.
  void Note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(Time::frameCount()));
  }

  // The awaiter is taken by value and so lives in the coroutine frame, after the caller's
  // temporary is gone.
  Sequence After(WaitAwaiter wait) {
    FrameGuard guard{&framesDestroyed};
    co_await wait;
    Note("resumed");
  }
  Sequence Forever() {
    FrameGuard guard{&framesDestroyed};
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
  // With 0 frames it never suspends. The failure comes after the waits, so with one frame it is
  // thrown during a Step and not inside StartSequence.
  Sequence Child(int frames, bool fail = false) {
    FrameGuard guard{&framesDestroyed};
    Note("child in");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    if (fail) throw std::runtime_error("child broke");
    Note("child out");
  }
  Sequence Parent(int childFrames, bool fail = false) {
    FrameGuard guard{&framesDestroyed};
    Note("parent in");
    co_await Child(childFrames, fail);
    Note("parent after child");
    co_await Wait(0);
    Note("parent out");
  }
  Sequence WaitForOther(SequenceHandle other) {
    co_await WaitFor(other);
    Note("other ended");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Runner* AddRunner() { return h.Create("runner")->AddComponent<Runner>(); }
  testing::SceneHarness h;
};

// ---- when waits resume ---------------------------------------------------------------------

struct WaitCase {
  const char* name;
  WaitAwaiter wait;
  uint64_t resumeFrame;  // started in frame 1's Update, at game time 1/60
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitResume : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitResume, OnTheFirstFrameAfterItsTime) {
  Runner* r = AddRunner();
  r->make = [](Runner& self) { return self.After(GetParam().wait); };
  h.Step(80);
  EXPECT_EQ(r->log, (Lines{"resumed@" + std::to_string(GetParam().resumeFrame)}));
  EXPECT_EQ(r->framesDestroyed, 1);
  EXPECT_EQ(h.scene().sequencer().RunningCount(), 0);
}

// Frame n has game time n/60 and the start is at 1/60. Wait(0.1) is due at 7/60, so it resumes in
// frame 7. Wait(0.11) is due at 0.1267, between frame 7 (0.1167) and frame 8 (0.1333), so it
// resumes in 8. The first fixed step comes in frame 2, when 2/60 = 0.0333 passes 0.02. The names
// become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Sequence, WaitResume,
                         ::testing::Values(WaitCase{"WaitZeroLastsOneFrame", Wait(0), 2},
                                           WaitCase{"NegativeWaitLastsOneFrame", Wait(-1), 2},
                                           WaitCase{"NextFrame", NextFrame(), 2},
                                           WaitCase{"OneFrameOfTime", Wait(1.0f / 60.0f), 2},
                                           WaitCase{"TenthOfASecond", Wait(0.1f), 7},
                                           WaitCase{"JustOverSixFrames", Wait(0.11f), 8},
                                           WaitCase{"HalfSecond", Wait(0.5f), 31},
                                           WaitCase{"OneSecond", Wait(1.0f), 61},
                                           WaitCase{"RealtimeHalfSecond", WaitRealtime(0.5f), 31},
                                           WaitCase{"NextFixedStep", NextFixedStep(), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, RunsToItsFirstWaitWhenStarted) {
  Runner* r = AddRunner();
  SequenceHandle handle = r->StartSequence(r->Parent(2));
  EXPECT_TRUE(handle);
  // No Step has run yet, so both notes carry frame 0: StartSequence ran the parent into the child
  // and returned at the child's first wait.
  EXPECT_EQ(r->log, (Lines{"parent in@0", "child in@0"}));
  // A sequence with no wait ends inside StartSequence and returns an empty handle.
  EXPECT_FALSE(r->StartSequence(r->Child(0)));
}

// ---- stopping ------------------------------------------------------------------------------

TEST_F(SequenceTest, StopByHandleFreesItAndStaleHandlesAreHarmless) {
  Runner* r = AddRunner();
  SequenceHandle handle = r->StartSequence(r->After(Wait(0.2f)));
  SequenceHandle other = r->StartSequence(r->Forever());
  h.Step(3);
  r->StopSequence(handle);
  EXPECT_FALSE(handle);  // cleared
  EXPECT_EQ(r->framesDestroyed, 1);
  h.Step(20);
  EXPECT_EQ(r->log.size(), 23u);  // only the other one's ticks; the stopped one was due at 12
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "resumed@12"), 0);
  // The stopped slot is reused; the stale copy must not stop the new sequence.
  SequenceHandle stale{1, 1};
  // None of these three calls may stop anything: the handles are outdated, empty and never issued.
  h.scene().sequencer().Stop(stale);
  h.scene().sequencer().Stop(SequenceHandle{});
  h.scene().sequencer().Stop(SequenceHandle{9999, 1});
  EXPECT_TRUE(h.scene().sequencer().IsRunning(other));
  r->StopAllSequences();
  EXPECT_FALSE(h.scene().sequencer().IsRunning(other));
  EXPECT_EQ(r->framesDestroyed, 2);
}

// The coroutine can't be destroyed while its own code is running, so it is freed when it next
// suspends. Frame 1 raises `after` to 1; the second increment, due in frame 2, never comes.
TEST_F(SequenceTest, SequenceStoppingItselfEndsAtItsNextWait) {
  struct SelfStopper : Component {
    SequenceHandle self;
    int after = 0;
    int destroyed = 0;
    Sequence Run() {
      FrameGuard guard{&destroyed};
      co_await NextFrame();
      // The test sets `self` only after StartSequence returns; the wait above keeps this read from
      // coming too early.
      gameObject().scene()->sequencer().Stop(self);
      ++after;  // the segment runs on to its wait
      co_await NextFrame();
      ++after;
    }
  };
  auto* s = h.Create("s")->AddComponent<SelfStopper>();
  s->self = s->StartSequence(s->Run());
  h.Step(4);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(s->destroyed, 1);
  EXPECT_EQ(h.scene().sequencer().RunningCount(), 0);
}

struct OwnerCase {
  const char* name;
  std::function<void(testing::SceneHarness&, Runner&)> act;
  bool keepsRunning;
  friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class OwnerStops : public SequenceTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerStops, OwnerStateDecidesWhetherSequencesRun) {
  Runner* r = AddRunner();
  // Once the object is destroyed r dangles and the Ref tests false, so it must be checked before r
  // is used again.
  Ref<Runner> ref = r;
  r->StartSequence(r->Forever());
  r->StartSequence(r->Parent(50));  // parked inside a nested child
  h.Step(2);
  GetParam().act(h, *r);
  h.Step(3);
  if (!ref) {  // destroyed: nothing is left to look at but the count
    EXPECT_EQ(h.scene().sequencer().RunningCount(), 0);
    return;
  }
  // Frames 1 and 2 ran before the act and 3 to 5 after it: tick@2 is there either way, while
  // tick@5 tells whether the loop survived.
  const size_t ticksBefore = std::count(r->log.begin(), r->log.end(), "tick@2");
  EXPECT_EQ(ticksBefore, 1u);
  const bool ticked = std::count(r->log.begin(), r->log.end(), "tick@5") == 1;
  EXPECT_EQ(ticked, GetParam().keepsRunning);
  EXPECT_EQ(r->framesDestroyed, GetParam().keepsRunning ? 0 : 3);  // both roots and the child
  if (!GetParam().keepsRunning) {
    r->gameObject().SetActive(true);
    h.Step(2);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick@7"), 0);  // not restarted
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, OwnerStops,
    ::testing::Values(
        OwnerCase{"Deactivated",
                  [](testing::SceneHarness&, Runner& r) { r.gameObject().SetActive(false); },
                  false},
        OwnerCase{"ParentDeactivated",
                  [](testing::SceneHarness& h, Runner& r) {
                    // The runner's own active flag is left alone; going inactive through its
                    // parent has to stop the sequences too.
                    GameObject* parent = h.Create("parent");
                    r.transform().SetParent(&parent->transform());
                    parent->SetActive(false);
                  },
                  false},
        OwnerCase{"ComponentDisabledKeepsThem",
                  [](testing::SceneHarness&, Runner& r) { r.SetEnabled(false); }, true},
        OwnerCase{"Destroyed",
                  [](testing::SceneHarness& h, Runner& r) { h.scene().Destroy(&r.gameObject()); },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, DestroyedOwnerFreesItsCoroutineFrames) {
  // Kept in the test and not in the component, which is gone when the count is read.
  int destroyed = 0;
  struct Owner : Component {
    int* destroyed = nullptr;
    Sequence Inner() {
      FrameGuard guard{destroyed};
      for (;;) co_await Wait(1.0f);
    }
    Sequence Outer() {
      FrameGuard guard{destroyed};
      co_await Inner();
    }
  };
  auto* owner = h.Create("o")->AddComponent<Owner>();
  owner->destroyed = &destroyed;
  owner->StartSequence(owner->Outer());
  h.Step();
  h.scene().Destroy(&owner->gameObject());
  EXPECT_EQ(destroyed, 0);  // the destroy waits for the end of the frame
  h.Step();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(SequenceTest, InactiveObjectCannotStartSequences) {
  Runner* r = AddRunner();
  r->gameObject().SetActive(false);
  LogCapture log;
  EXPECT_FALSE(r->StartSequence(r->Forever()));
  EXPECT_EQ(log.Count(LogLevel::Warning, "runner"), 1);
  EXPECT_EQ(h.scene().sequencer().RunningCount(), 0);
}

// ---- time scale ----------------------------------------------------------------------------

TEST_F(SequenceTest, ZeroTimeScaleFreezesGameWaitsOnly) {
  Runner* r = AddRunner();
  h.Step();  // frame 1, game time 1/60
  r->StartSequence(r->After(Wait(0.1f)));
  r->StartSequence(r->After(WaitRealtime(0.1f)));
  r->StartSequence(r->After(NextFrame()));
  r->StartSequence(r->After(NextFixedStep()));
  h.scene().clock().SetTimeScale(0.0);
  h.Step(60);  // frames 2..61
  // NextFrame resumes in frame 2, and the realtime wait in frame 7, at 1/60 + 0.1 = 7/60. The
  // other two hang on game time and stay parked.
  EXPECT_EQ(r->log, (Lines{"resumed@2", "resumed@7"}));
  EXPECT_EQ(h.scene().clock().fixedStepCount(), 0u);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 60.0f);
  h.scene().clock().SetTimeScale(1.0);
  h.Step(6);  // 0.1 s of game time still owed from 1/60
  // Game time goes on from 1/60. Frame 62 brings it to 0.0333, past the first fixed step at 0.02;
  // frame 67 brings it to 7/60, when the 0.1 s wait is due.
  EXPECT_EQ(r->log, (Lines{"resumed@2", "resumed@7", "resumed@62", "resumed@67"}));
}

// ---- nesting and waiting for others --------------------------------------------------------

TEST_F(SequenceTest, NestedChildRunsToItsEndBeforeTheParentGoesOn) {
  Runner* r = AddRunner();
  h.Step();
  r->StartSequence(r->Parent(2));
  h.Step(4);
  // The child starts in frame 1, waits two frames and ends in 3. The parent goes on in that same
  // frame, and its Wait(0) ends in 4.
  EXPECT_EQ(r->log, (Lines{"parent in@1", "child in@1", "child out@3", "parent after child@3",
                           "parent out@4"}));
  EXPECT_EQ(r->framesDestroyed, 2);
}

TEST_F(SequenceTest, ThrowingChildStopsTheWholeSequence) {
  Runner* r = AddRunner();
  LogCapture log;
  r->StartSequence(r->Parent(1, /*fail=*/true));
  h.Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "child broke"), 1);
  // The child throws in frame 1, and the parent never gets past its co_await. Both coroutine
  // frames are still freed.
  EXPECT_EQ(r->log, (Lines{"parent in@0", "child in@0"}));
  EXPECT_EQ(r->framesDestroyed, 2);
  EXPECT_EQ(h.scene().sequencer().RunningCount(), 0);
}

struct WaitForCase {
  const char* name;
  // Ends the target (or not) after two frames.
  std::function<void(testing::SceneHarness&, Runner&, SequenceHandle&)> end;
  const char* expected;
  friend void PrintTo(const WaitForCase& c, std::ostream* os) { *os << c.name; }
};

class WaitForTarget : public SequenceTest, public ::testing::WithParamInterface<WaitForCase> {};

TEST_P(WaitForTarget, ResumesOnceTheTargetHasEnded) {
  Runner* target = AddRunner();
  Runner* waiter = AddRunner();
  h.Step();
  SequenceHandle handle = target->StartSequence(target->After(Wait(0.1f)));  // ends at frame 7
  waiter->StartSequence(waiter->WaitForOther(handle));
  h.Step(2);
  GetParam().end(h, *target, handle);
  h.Step(10);
  EXPECT_EQ(waiter->log, (Lines{GetParam().expected}));
}

// The act comes after frame 3. A stop works at once, so the waiter goes on in frame 4. Destroy
// takes effect at the end of frame 4, so the waiter goes on in 5. Left alone, the target ends in 7
// and the waiter resumes in the same frame.
INSTANTIATE_TEST_SUITE_P(
    Sequence, WaitForTarget,
    ::testing::Values(
        WaitForCase{"TargetFinishes", [](auto&, Runner&, SequenceHandle&) {}, "other ended@7"},
        WaitForCase{"TargetStopped",
                    [](auto&, Runner& t, SequenceHandle& handle) { t.StopSequence(handle); },
                    "other ended@4"},
        WaitForCase{"TargetOwnerDestroyed",
                    [](testing::SceneHarness& h, Runner& t, SequenceHandle&) {
                      h.scene().Destroy(&t.gameObject());
                    },
                    "other ended@5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, WaitForResumesOnTheTargetsLastFrameWhateverTheStartOrder) {
  Runner* r = AddRunner();
  h.Step();
  SequenceHandle later;
  // The waiter is started first, so it is checked before the target in every pass.
  struct Early : Component {
    // A pointer, because the handle gets its value only after this sequence has started. NextFrame
    // delays the read to frame 2, when it is filled in.
    SequenceHandle* target = nullptr;
    std::vector<uint64_t> resumed;
    Sequence Run() {
      co_await NextFrame();
      co_await WaitFor(*target);
      resumed.push_back(Time::frameCount());
    }
  };
  auto* early = h.Create("early")->AddComponent<Early>();
  early->target = &later;
  early->StartSequence(early->Run());
  later = r->StartSequence(r->After(Wait(0.1f)));  // ends in frame 7
  h.Step(10);
  EXPECT_EQ(r->log, (Lines{"resumed@7"}));
  // Frame 7 and not 8: a waiter checked before its target must get another look within the same
  // frame.
  EXPECT_EQ(early->resumed, (std::vector<uint64_t>{7}));
}

TEST_F(SequenceTest, WaitForAnEndedSequenceGoesOnAtOnce) {
  Runner* r = AddRunner();
  r->StartSequence(r->WaitForOther(SequenceHandle{}));
  SequenceHandle done = r->StartSequence(r->After(NextFrame()));
  h.Step(2);
  r->StartSequence(r->WaitForOther(done));
  // The empty handle lets the first waiter go on inside StartSequence, in frame 0. `done` ended in
  // frame 1, so waiting on its old handle in frame 2 doesn't suspend either.
  EXPECT_EQ(r->log, (Lines{"other ended@0", "resumed@1", "other ended@2"}));
}

// ---- cost ----------------------------------------------------------------------------------

TEST_F(SequenceTest, ResumingWaitsAllocatesNothing) {
  struct Looper : Component {
    long resumes = 0;
    Sequence Frames() {
      for (;;) {
        co_await NextFrame();
        ++resumes;
      }
    }
    Sequence Zero() {
      for (;;) {
        co_await Wait(0);
        ++resumes;
      }
    }
    Sequence Timed() {
      for (;;) {
        co_await Wait(0.05f);
        co_await WaitRealtime(0.02f);
        ++resumes;
      }
    }
    Sequence Fixed() {
      for (;;) {
        co_await NextFixedStep();
        ++resumes;
      }
    }
  };
  std::vector<Looper*> loopers;
  for (int i = 0; i < 50; ++i) {
    auto* l = h.Create("looper")->AddComponent<Looper>();
    l->StartSequence(l->Frames());
    l->StartSequence(l->Zero());
    l->StartSequence(l->Timed());
    l->StartSequence(l->Fixed());
    loopers.push_back(l);
  }
  h.Step(5);  // warm up: starts, first resumes
  long before = 0;
  for (Looper* l : loopers) before += l->resumes;
  const long allocations = testing::AllocationsDuring([&] { h.Step(60); });
  long after = 0;
  for (Looper* l : loopers) after += l->resumes;
  // Frames and Zero resume every frame, which alone makes 50 * 60 * 2 = 6000. Going above that
  // takes timed or fixed waits as well, so the zero below is not measured on idle sequences.
  EXPECT_GT(after - before, 50 * 60 * 2);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace sky
