/*
 * Runs small scenes through the harness and checks when components wake, start, update and go, how
 * objects are found, how references empty and how one scene replaces another. Recorders append
 * their callbacks to a global log, and markers beginning with "|" split it into frames and steps,
 * so a test can compare exact lists or look up positions. A hook component runs one action at a
 * chosen point of a frame, which lets a test create, destroy or load in the middle of it. The log,
 * the next label and the frame-callback switch are global, so they must be set before the
 * recorders they affect are added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "CallLog.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using testing::Mark;
using testing::Recorder;
using Lines = std::vector<std::string>;

// A recorder that is served ahead of plain ones in every pass, whatever order the components were
// made in.
class First : public Recorder {
 public:
  static constexpr int kExecutionOrder = -100;
};

enum class Phase { Start, FixedUpdate, Update, LateUpdate, Sequence };

// Runs `action` once, from the given point of the frame.
class Hook : public Component {
 public:
  Phase phase = Phase::Update;
  std::function<void(Hook&)> action;

  void Start() override {
    if (phase == Phase::Start) Fire();
    if (phase == Phase::Sequence) StartSequence(FireNextFrame());
  }
  void FixedUpdate() override {
    if (phase == Phase::FixedUpdate) Fire();
  }
  void Update() override {
    if (phase == Phase::Update) Fire();
  }
  void LateUpdate() override {
    if (phase == Phase::LateUpdate) Fire();
  }

 private:
  // Started from Start in frame 1, it is suspended at once and resumes in frame 2, so the action
  // runs from a sequence and not from a component callback.
  Sequence FireNextFrame() {
    co_await NextFrame();
    Fire();
  }
  // The action is moved to a local and the member emptied before the call, so later frames find
  // nothing to run. The explicit null is needed because a moved-from std::function may still hold
  // something. The local also keeps the closure alive while it runs, whatever the action does to
  // the hook.
  void Fire() {
    if (!action) return;
    auto once = std::move(action);
    action = nullptr;
    once(*this);
  }
};

// Phase and action are set after AddComponent has returned, which is soon enough even for
// Phase::Start: Awake has run by then, but Start waits for the next start pass.
Hook* AddHook(GameObject* go, Phase phase, std::function<void(Hook&)> action) {
  Hook* hook = go->AddComponent<Hook>();
  hook->phase = phase;
  hook->action = std::move(action);
  return hook;
}

// Steps n frames, writing "|frameN" into the log before each.
void Frames(testing::SceneHarness& h, int n) {
  for (int i = 0; i < n; ++i) {
    // The clock counts the frame inside Step, so the marker for the coming frame is the present
    // count plus one.
    Mark("frame" + std::to_string(h.scene().clock().frameCount() + 1));
    h.Step();
  }
}

// The frame whose marker precedes the first `entry` in the log; -1 if it is not there.
int FrameOf(const std::string& entry) {
  // Stays 0 until a marker is met, so an entry logged before the first frame reports frame 0. The
  // prefix "|frame" is six characters long, so "|frame12" leaves "12" to be parsed.
  int frame = 0;
  for (const std::string& line : CallLog()) {
    if (line.rfind("|frame", 0) == 0) frame = std::stoi(line.substr(6));
    if (line == entry) return frame;
  }
  return -1;
}

// Finds the first match only. Callers check for -1 before they use the result as an index into the
// log.
int IndexOf(const std::string& entry) {
  const Lines& log = CallLog();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == entry) return static_cast<int>(i);
  }
  return -1;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CallLog().clear();
    // Several tests switch the frame callbacks off and leave them off, so the switch is restored
    // here for the next one.
    testing::LogFrameCallbacks() = true;
  }
  testing::SceneHarness h;
};

// ---- lifecycle order -----------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::function<void(testing::SceneHarness&)> act;
  Lines expected;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleOrder : public SceneTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LifecycleOrder, CallbacksComeInOrder) {
  GetParam().act(h);
  EXPECT_EQ(CallLog(), GetParam().expected);
}

// At 60 fps the first frame owes no fixed step and frames 2 and 3 owe one each.
const OrderCase kOrderCases[] = {
    {"CreatedActive",
     [](testing::SceneHarness& h) {
       // Awake and OnEnable run inside AddComponent and so come before the first marker, while
       // Start waits for the frame.
       AddRecorder(h.Create("a"), "a");
       Frames(h, 2);
     },
     {"a.Awake", "a.OnEnable", "|frame1", "a.Start", "a.Update", "a.LateUpdate", "|frame2",
      "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"InactiveWakesOnFirstActivation",
     [](testing::SceneHarness& h) {
       GameObject* a = h.Create("a");
       // Switched off before the recorder is added, so adding it wakes nothing and frame 1 passes
       // in silence. Once activated, Start comes in frame 2 ahead of the fixed step.
       a->SetActive(false);
       AddRecorder(a, "a");
       Frames(h, 1);
       Mark("activate");
       a->SetActive(true);
       Frames(h, 1);
     },
     {"|frame1", "|activate", "a.Awake", "a.OnEnable", "|frame2", "a.Start", "a.FixedUpdate",
      "a.Update", "a.LateUpdate"}},
    {"ChildOfInactiveParentWakesWithParent",
     [](testing::SceneHarness& h) {
       GameObject* p = h.Create("p");
       p->SetActive(false);
       // The child's own active flag is still on; only its parent holds it back, so switching the
       // parent on is enough to wake it.
       AddRecorder(h.Create("c", p), "c");
       Mark("activate");
       p->SetActive(true);
     },
     {"|activate", "c.Awake", "c.OnEnable"}},
    {"DeactivateStopsUpdatesReactivateRunsOnEnableOnly",
     [](testing::SceneHarness& h) {
       GameObject* a = h.Create("a");
       AddRecorder(a, "a");
       Frames(h, 1);
       // Drops the first Awake, OnEnable and Start, so the expected list shows that reactivation
       // repeats neither Awake nor Start.
       CallLog().clear();
       a->SetActive(false);
       Frames(h, 1);
       Mark("activate");
       a->SetActive(true);
       Frames(h, 1);
     },
     {"a.OnDisable", "|frame2", "|activate", "a.OnEnable", "|frame3", "a.FixedUpdate", "a.Update",
      "a.LateUpdate"}},
    {"AncestorDeactivationDisablesSubtree",
     [](testing::SceneHarness& h) {
       GameObject* p = h.Create("p");
       GameObject* c = h.Create("c", p);
       AddRecorder(p, "p");
       AddRecorder(c, "c");
       CallLog().clear();
       p->SetActive(false);
       Mark("c off");
       // The child is already disabled through its parent, so this logs nothing. It does clear the
       // child's own flag, which is why switching the parent on again enables only the parent and
       // the child waits for its own call.
       c->SetActive(false);
       Mark("p on");
       p->SetActive(true);
       Mark("c on");
       c->SetActive(true);
     },
     {"p.OnDisable", "c.OnDisable", "|c off", "|p on", "p.OnEnable", "|c on", "c.OnEnable"}},
    {"DestroyEndsTheFrameWithDisableThenDestroyChildrenToo",
     [](testing::SceneHarness& h) {
       GameObject* p = h.Create("p");
       AddRecorder(p, "p");
       AddRecorder(h.Create("c", p), "c");
       Mark("destroy");
       // Asked for before frame 1, yet both objects still start and update in that frame. At its
       // end the whole subtree is disabled first and destroyed second, so no OnDestroy runs while
       // a relative is still enabled.
       h.scene().Destroy(p);
       Frames(h, 2);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "|destroy", "|frame1", "p.Start", "c.Start",
      "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
      "p.OnDestroy", "c.OnDestroy", "|frame2"}},
    {"DestroyedComponentLeavesTheOthers",
     [](testing::SceneHarness& h) {
       GameObject* go = h.Create("go");
       Recorder* x = AddRecorder(go, "x");
       AddRecorder(go, "y");
       Frames(h, 1);
       CallLog().clear();
       // Takes a component and not its object: x finishes frame 2 and goes, while y on the same
       // object carries on in frame 3.
       h.scene().Destroy(x);
       Frames(h, 2);
     },
     {"|frame2", "x.FixedUpdate", "y.FixedUpdate", "x.Update", "y.Update", "x.LateUpdate",
      "y.LateUpdate", "x.OnDisable", "x.OnDestroy", "|frame3", "y.FixedUpdate", "y.Update",
      "y.LateUpdate"}},
    {"DisabledBeforeFirstFrameStartsWhenEnabled",
     [](testing::SceneHarness& h) {
       Recorder* x = AddRecorder(h.Create("go"), "x");
       // Disabling comes after OnEnable has run but before any start pass, so the component skips
       // frame 1 entirely. Start is put off rather than lost and runs in frame 2, after the second
       // OnEnable.
       x->SetEnabled(false);
       Frames(h, 1);
       Mark("enable");
       x->SetEnabled(true);
       Frames(h, 1);
     },
     {"x.Awake", "x.OnEnable", "x.OnDisable", "|frame1", "|enable", "x.OnEnable", "|frame2",
      "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}},
    {"InactiveObjectDestroyedBeforeWakingGetsNothing",
     [](testing::SceneHarness& h) {
       GameObject* go = h.Create("go");
       go->SetActive(false);
       AddRecorder(go, "x");
       // The recorder never had its Awake, so it gets no OnDisable or OnDestroy either: teardown
       // callbacks go only to what once woke.
       h.scene().Destroy(go);
       Frames(h, 1);
     },
     {"|frame1"}},
};

INSTANTIATE_TEST_SUITE_P(Scene, LifecycleOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- creation and destruction during a frame -----------------------------------------------

struct PhaseCase {
  const char* name;
  Phase phase;
  int fireFrame;  // the frame the hook fires in (the first fixed step falls in frame 2)
  friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

// The sequence fires in frame 2 because Start launches it in frame 1 and it then waits one frame.
const PhaseCase kPhases[] = {
    {"Start", Phase::Start, 1},       {"FixedUpdate", Phase::FixedUpdate, 2},
    {"Update", Phase::Update, 1},     {"LateUpdate", Phase::LateUpdate, 1},
    {"Sequence", Phase::Sequence, 2},
};

class DuringFrame : public SceneTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(DuringFrame, CreatedObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  AddHook(h.Create("spawner"), GetParam().phase, [this](Hook&) {
    Mark("spawn");
    AddRecorder(h.Create("b"), "b");
    Mark("spawned");
  });
  Frames(h, 4);
  const int spawn = IndexOf("|spawn");
  // The marker must be there before the entries after it are indexed.
  ASSERT_GE(spawn, 0);
  EXPECT_EQ(FrameOf("|spawn"), GetParam().fireFrame);
  // The two callbacks sit between the markers, which shows they ran inside AddComponent and were
  // not put off to a later pass.
  EXPECT_EQ(CallLog()[spawn + 1], "b.Awake");
  EXPECT_EQ(CallLog()[spawn + 2], "b.OnEnable");
  EXPECT_EQ(CallLog()[spawn + 3], "|spawned");
  // Made during Start it still starts in this frame's start pass; otherwise on the next frame.
  const int firstUpdate = GetParam().fireFrame + (GetParam().phase == Phase::Start ? 0 : 1);
  // A hook in Update fires in frame 1, so b starts in frame 2; one in FixedUpdate fires in frame
  // 2, so b starts in frame 3. A hook in Start fires in frame 1 and b starts in that same frame.
  EXPECT_EQ(FrameOf("b.Start"), firstUpdate);
  EXPECT_EQ(FrameOf("b.Update"), firstUpdate);
  EXPECT_EQ(FrameOf("b.LateUpdate"), firstUpdate);
  EXPECT_LT(IndexOf("b.Start"), IndexOf("b.Update"));
  // Fixed steps follow the clock and need not fall in b's first frame, so this only rules out one
  // that comes before b has started.
  const int firstFixed = FrameOf("b.FixedUpdate");
  EXPECT_TRUE(firstFixed == -1 || firstFixed >= firstUpdate) << firstFixed;
}

TEST_P(DuringFrame, DestroyedObjectFinishesTheFrameThenGoes) {
  GameObject* victim = h.Create("victim");
  AddRecorder(victim, "v");
  bool refAliveAfterCall = false;
  Ref<GameObject> ref = victim;
  AddHook(victim, GetParam().phase, [&](Hook& hook) {
    Mark("destroy");
    h.scene().Destroy(&hook.gameObject());
    // Read straight after the call, from inside the victim's own callback: the reference must
    // still resolve here and be empty once the frame has ended.
    refAliveAfterCall = static_cast<bool>(ref);
  });
  Frames(h, 4);
  EXPECT_TRUE(refAliveAfterCall);
  EXPECT_FALSE(ref);
  // Destruction belongs to the frame that asked for it, not the next one. For the FixedUpdate hook
  // that is frame 2, so two LateUpdates are expected below.
  EXPECT_EQ(FrameOf("v.OnDestroy"), GetParam().fireFrame);
  // The object finished its frame: one LateUpdate for every frame up to the destroy.
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "v.LateUpdate"), GetParam().fireFrame);
  const int disable = IndexOf("v.OnDisable");
  ASSERT_GE(disable, 1);
  EXPECT_EQ(CallLog()[disable + 1], "v.OnDestroy");
  // Starts just past OnDestroy: nothing of the victim may be logged after that, in this frame or
  // the later ones.
  for (size_t i = disable + 2; i < CallLog().size(); ++i)
    EXPECT_EQ(CallLog()[i].rfind("v.", 0), std::string::npos) << CallLog()[i];
  EXPECT_EQ(h.scene().objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scene, DuringFrame, ::testing::ValuesIn(kPhases),
                         [](const auto& info) { return std::string(info.param.name); });

// A component created while the update list is being walked must not shift the walk: every
// component updates exactly once that frame.
TEST_F(SceneTest, CreatingEarlierOrderedComponentsDuringUpdateKeepsOthersToOneUpdate) {
  testing::LogFrameCallbacks() = false;
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  std::vector<Counter*> counters;
  GameObject* go = h.Create("go");
  // Added before the counters, so the new components arrive while the counters are still waiting
  // for their turn in the walk.
  AddHook(go, Phase::Update, [](Hook& hook) {
    // Their order of -100 sorts them ahead of the counters. Inserted into the list during the
    // walk, they would push the entries along and a component could be updated twice.
    for (int i = 0; i < 3; ++i) AddRecorder<First>(&hook.gameObject(), "early");
  });
  for (int i = 0; i < 4; ++i) counters.push_back(go->AddComponent<Counter>());
  h.Step();
  for (Counter* c : counters) EXPECT_EQ(c->updates, 1);
  h.Step();
  for (Counter* c : counters) EXPECT_EQ(c->updates, 2);
}

TEST_F(SceneTest, DelayedDestroyWaitsThatMuchGameTime) {
  testing::LogFrameCallbacks() = false;
  GameObject* go = h.Create("go");
  AddRecorder(go, "x");
  Ref<GameObject> ref = go;
  h.scene().Destroy(go, 0.1f);  // 6 frames of 1/60 s
  // Five frames make about 0.083 s, short of the 0.1 s delay; the sixth reaches it.
  h.Step(5);
  EXPECT_TRUE(ref);
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(CallLog().back(), "x.OnDestroy");

  // Frozen game time holds the delay.
  GameObject* frozen = h.Create("frozen");
  Ref<GameObject> frozenRef = frozen;
  h.scene().Destroy(frozen, 0.05f);
  h.scene().clock().SetTimeScale(0.0);
  // Half a second of frames at time scale zero uses up none of the 0.05 s, so the full three
  // frames are still owed once the scale is back at 1.
  h.Step(30);
  EXPECT_TRUE(frozenRef);
  h.scene().clock().SetTimeScale(1.0);
  h.Step(3);
  EXPECT_FALSE(frozenRef);
}

TEST_F(SceneTest, InstantiateUnderInactiveParentDoesNotWake) {
  Prefab prefab("thing");
  // Must be set before AddComponent, as a recorder takes its label when it is constructed.
  testing::NextLabel() = "t";
  prefab.AddObject("thing", nullptr)->AddComponent<Recorder>();
  GameObject* parent = h.Create("parent");
  parent->SetActive(false);
  GameObject* copy = h.scene().Instantiate(prefab, &parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeInHierarchy());
  // Empty for two reasons: a component in a prefab is a template and gets no callbacks, and the
  // copy sits under an inactive parent.
  EXPECT_TRUE(CallLog().empty());
  parent->SetActive(true);
  EXPECT_EQ(CallLog(), (Lines{"t.Awake", "t.OnEnable"}));
}

// Once warmed up, starting components, reactivating objects and ending frames allocate nothing;
// only making new objects does.
TEST_F(SceneTest, StartsAndReactivationAllocateNothing) {
  testing::LogFrameCallbacks() = false;
  auto spawn = [this] {
    GameObject* root = h.Create("root");
    for (int i = 0; i < 10; ++i) AddRecorder<First>(h.Create("child", root), "c");
    AddRecorder(root, "r");
    return root;
  };
  // The first group warms up the scene: one start pass and one round of switching off and on. The
  // second group then leaves 11 fresh components waiting to start inside the measured part.
  GameObject* warm = spawn();
  h.Step();
  warm->SetActive(false);
  warm->SetActive(true);
  h.Step();
  spawn();
  CallLog().clear();
  // The log must not grow while allocations are counted. The measured part writes 33 lines: 11
  // Start, 11 OnDisable and 11 OnEnable. One-letter labels keep those lines short enough for the
  // inline buffer of common std::string implementations.
  CallLog().reserve(256);
  EXPECT_EQ(testing::AllocationsDuring([&] {
              h.Step();  // 11 Starts
              warm->SetActive(false);
              warm->SetActive(true);
              h.Step();
            }),
            0);
  // Shows that the measured part did real work: the ten children of the second group started in
  // it, and its root logs "r.Start" instead.
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "c.Start"), 10);
}

// ---- execution order -----------------------------------------------------------------------

TEST_F(SceneTest, ExecutionOrderRunsTheEarlyTypeFirstInEveryPhase) {
  Prefab prefab("level");
  GameObject* root = prefab.AddObject("level", nullptr);
  testing::NextLabel() = "a";
  root->AddComponent<Recorder>();
  testing::NextLabel() = "b";
  prefab.AddObject("child", root)->AddComponent<Recorder>();
  // Added last and below the root, so only its execution order can bring it to the front. The
  // copies keep the labels of their templates, although the next label is still "manager" when the
  // prefab is instantiated.
  testing::NextLabel() = "manager";
  prefab.AddObject("manager", root)->AddComponent<First>();

  h.scene().Instantiate(prefab);
  Frames(h, 1);
  EXPECT_EQ(CallLog(),
            (Lines{"manager.Awake", "manager.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                   "b.OnEnable", "|frame1", "manager.Start", "a.Start", "b.Start", "manager.Update",
                   "a.Update", "b.Update", "manager.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));

  // A later-created early type still updates first.
  CallLog().clear();
  testing::LogFrameCallbacks() = false;
  AddRecorder<First>(h.Create("late"), "late");
  testing::LogFrameCallbacks() = true;
  CallLog().clear();
  h.Step();  // starts only
  CallLog().clear();
  h.Step();
  ASSERT_GE(CallLog().size(), 2u);
  // Both early components have order -100 and keep the order they were made in. The late one still
  // comes before a and b, which are older than it.
  EXPECT_EQ(CallLog()[0], "manager.FixedUpdate");
  EXPECT_EQ(CallLog()[1], "late.FixedUpdate");
}

// ---- finding -------------------------------------------------------------------------------

TEST_F(SceneTest, FindByNameTagTypeAndHierarchy) {
  struct Marker : Component {};
  GameObject* root = h.Create("Root");
  GameObject* arm = h.Create("Arm", root);
  GameObject* hand = h.Create("Hand", arm);
  GameObject* hidden = h.Create("Hidden", root);
  hand->tag = "Grip";
  hidden->tag = "Grip";
  Recorder* rootRec = AddRecorder(root, "r");
  Marker* handMarker = hand->AddComponent<Marker>();
  Marker* hiddenMarker = hidden->AddComponent<Marker>();
  // Switched off only after its tag and marker are in place, so it matches every search below
  // except for being inactive.
  hidden->SetActive(false);

  // A bare name matches at any depth, while a name with slashes is followed from a root object
  // down.
  EXPECT_EQ(h.scene().Find("Hand"), hand);
  EXPECT_EQ(h.scene().Find("Root/Arm/Hand"), hand);
  EXPECT_EQ(h.scene().Find("Arm/Hand"), nullptr);  // a path starts at a root
  EXPECT_EQ(h.scene().Find("Hidden"), nullptr);    // inactive objects are not found
  EXPECT_EQ(h.scene().Find("Root/Hidden"), nullptr);
  EXPECT_EQ(h.scene().FindWithTag("Grip"), hand);
  EXPECT_EQ(h.scene().FindGameObjectsWithTag("Grip"), (std::vector<GameObject*>{hand}));
  EXPECT_EQ(h.scene().FindObjectOfType<Marker>(), handMarker);
  EXPECT_EQ(h.scene().FindObjectsOfType<Marker>().size(), 1u);

  EXPECT_EQ(hand->GetComponent<Recorder>(), nullptr);
  // Climbs from Hand through Arm to Root, where the recorder sits; the plain lookup above stays on
  // Hand and finds none.
  EXPECT_EQ(hand->GetComponentInParent<Recorder>(), rootRec);
  EXPECT_EQ(hand->GetComponentInParent<Marker>(), handMarker);  // itself first
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{handMarker}));
  // Passing true takes in inactive objects too, and results come in hierarchy order.
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true),
            (std::vector<Marker*>{handMarker, hiddenMarker}));
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), handMarker);

  EXPECT_EQ(root->transform().FirstChild(), &arm->transform());
  EXPECT_EQ(root->transform().GetChild(1), &hidden->transform());
  // Root has two children, at 0 and 1; an index past either end gives null.
  EXPECT_EQ(root->transform().GetChild(2), nullptr);
  EXPECT_EQ(root->transform().GetChild(-1), nullptr);
  // This path starts below the transform it is called on, so the same "Arm/Hand" that fails on the
  // scene works here.
  EXPECT_EQ(root->transform().Find("Arm/Hand"), &hand->transform());

  // A component whose destroy is pending stays findable until the end of the frame.
  h.scene().Destroy(handMarker);
  EXPECT_EQ(hand->GetComponent<Marker>(), handMarker);
  h.Step();
  EXPECT_EQ(hand->GetComponent<Marker>(), nullptr);
  // The other marker still exists, but its object is inactive, so the search comes back empty.
  EXPECT_EQ(h.scene().FindObjectOfType<Marker>(), nullptr);
}

// ---- references ----------------------------------------------------------------------------

TEST_F(SceneTest, RefsEmptyOnceTheirTargetIsDestroyed) {
  // An interface that is not a component. A Ref to it must follow the component's lifetime even
  // though it points at the second base of the object.
  struct Named {
    virtual ~Named() = default;
    virtual int Value() const = 0;
  };
  struct Impl : Component, Named {
    int Value() const override { return 7; }
  };
  // Keeps a reference as small as a plain 64-bit pointer; adding a field to it stops the build
  // here.
  static_assert(sizeof(Ref<GameObject>) == 8);
  GameObject* go = h.Create("go");
  Impl* impl = go->AddComponent<Impl>();
  Ref<GameObject> object = go;
  Ref<Transform> transform = &go->transform();
  Ref<Impl> component = impl;
  Ref<Named> named = static_cast<Named*>(impl);
  Ref<Component> base = component;  // converts from a derived Ref
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Value(), 7);
  EXPECT_EQ(base.get(), impl);
  EXPECT_TRUE(object == go);

  // Only the component goes: the three references to it empty together, whatever type they see it
  // as, and the object's own stays valid.
  h.scene().Destroy(impl);
  h.Step();
  EXPECT_FALSE(component);
  EXPECT_FALSE(named);
  EXPECT_FALSE(base);
  EXPECT_TRUE(object);

  h.scene().Destroy(go);
  h.Step();
  EXPECT_FALSE(object);
  // A transform lives and dies with its object, so its reference empties although nothing
  // destroyed it directly.
  EXPECT_FALSE(transform);
  // New objects reuse the freed slots; the old refs must not see them.
  for (int i = 0; i < 8; ++i) h.Create("again")->AddComponent<Impl>();
  EXPECT_FALSE(object);
  EXPECT_FALSE(transform);
  EXPECT_FALSE(component);
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>(nullptr));
}

// ---- scene loading -------------------------------------------------------------------------

struct ReloadCase {
  const char* name;
  // Whether an object is marked to survive the load.
  bool keep;
  // Whether the load is asked for from an Update callback or between frames.
  bool duringFrame;
  friend void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }
};

// Builds its harness in the test body instead of using SceneTest, because the loader has to be
// handed over at construction.
class Reload : public ::testing::TestWithParam<ReloadCase> {
 protected:
  void SetUp() override {
    CallLog().clear();
    testing::LogFrameCallbacks() = false;
  }
};

TEST_P(Reload, DestroysWhatIsNotKeptThenLoads) {
  int loads = 0;
  SceneSetup setup;
  // Returning false means the name is unknown. The lambda refers to the counter above, which is
  // declared before the harness and so outlives it.
  setup.loader = [&loads](Scene& scene, std::string_view name) {
    if (name != "Level") return false;
    ++loads;
    testing::NextLabel() = "level";
    scene.CreateGameObject("LevelObject")->AddComponent<Recorder>();
    return true;
  };
  testing::SceneHarness h(std::move(setup));
  h.scene().LoadScene("Level");
  GameObject* temp = h.Create("Temp");
  AddRecorder(h.Create("TempChild", temp), "temp");
  GameObject* keeper = h.Create("Keeper");
  GameObject* keptChild = h.Create("KeptChild", keeper);
  AddRecorder(keptChild, "kept");
  int ticks = 0;
  struct Ticker : Component {
    int* ticks = nullptr;
    // Runs without end, one count a frame, and stops only when its component is destroyed. The
    // count lives in the test, so it can still be read after that.
    Sequence Tick() {
      for (;;) {
        co_await NextFrame();
        ++*ticks;
      }
    }
  };
  Ticker* ticker = keptChild->AddComponent<Ticker>();
  ticker->ticks = &ticks;
  ticker->StartSequence(ticker->Tick());
  // Marks only the child, yet the path "Keeper/KeptChild" is looked up later, so the parent has to
  // survive as well.
  if (GetParam().keep) h.scene().DontDestroyOnLoad(keptChild);  // keeps its root
  h.Step();
  CallLog().clear();
  // The new scene makes an object of the same name, so only a reference can tell that the old one
  // is gone.
  Ref<GameObject> oldLevel = h.scene().Find("LevelObject");
  ASSERT_TRUE(oldLevel);

  if (GetParam().duringFrame) {
    AddHook(h.Create("Loader"), Phase::Update, [](Hook& hook) {
      // During a frame the load is only noted. The old objects go when the frame has ended, so
      // "|requested" comes before the first OnDisable.
      hook.gameObject().scene()->LoadScene("Level");
      Mark("requested");
    });
    h.Step();
  } else {
    h.scene().LoadScene("Level");
  }
  // One load from the setup and one from the reload: in both variants the new scene is in place by
  // now, with no further step.
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(oldLevel);
  EXPECT_EQ(h.scene().sceneName(), "Level");
  ASSERT_NE(h.scene().Find("LevelObject"), nullptr);
  EXPECT_EQ(h.scene().Find("Temp"), nullptr);
  EXPECT_EQ(h.scene().Find("Loader"), nullptr);
  EXPECT_EQ(h.scene().Find("Keeper/KeptChild") != nullptr, GetParam().keep);

  // Roots go in scene order, each subtree disabled and then destroyed; then the new objects wake.
  Lines expected;
  if (GetParam().duringFrame) expected.push_back("|requested");  // the frame ran to its end
  expected.insert(expected.end(),
                  {"level.OnDisable", "level.OnDestroy", "temp.OnDisable", "temp.OnDestroy"});
  // A kept object logs nothing at all: it is neither disabled nor woken again by the load.
  if (!GetParam().keep) expected.insert(expected.end(), {"kept.OnDisable", "kept.OnDestroy"});
  expected.insert(expected.end(), {"level.Awake", "level.OnEnable"});
  EXPECT_EQ(CallLog(), expected);

  const int before = ticks;
  h.Step(2);
  // A kept sequence goes on across the load and counts once in each of the two steps; one that was
  // not kept adds nothing.
  EXPECT_EQ(ticks - before, GetParam().keep ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scene, Reload,
                         ::testing::Values(ReloadCase{"NothingKept", false, false},
                                           ReloadCase{"KeptObject", true, false},
                                           ReloadCase{"NothingKeptDuringFrame", false, true},
                                           ReloadCase{"KeptObjectDuringFrame", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoad, UnknownSceneIsReportedAndTheOldObjectsStillGo) {
  SceneSetup setup;
  setup.loader = [](Scene&, std::string_view) { return false; };
  testing::SceneHarness h(std::move(setup));
  h.Create("old");
  LogCapture log;
  h.scene().LoadScene("Nowhere");
  // The old objects are gone although the loader refused the name, so a failed load leaves an
  // empty scene and one error naming it.
  EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
  EXPECT_EQ(h.scene().objectCount(), 0u);

  testing::SceneHarness noLoader;
  // With no loader set there is nobody to refuse the name, and the error says that instead.
  noLoader.scene().LoadScene("Any");
  EXPECT_EQ(log.Count(LogLevel::Error, "no scene loader"), 1);
}

TEST(SceneLoad, LoadRequestedWhileUnloadingWaitsForTheNextFrame) {
  struct Redirect : Component {
    // Runs while the load of "B" is clearing the objects of "A", so one load is asked for inside
    // another.
    void OnDestroy() override { gameObject().scene()->LoadScene("C"); }
  };
  std::vector<std::string> loaded;
  SceneSetup setup;
  setup.loader = [&loaded](Scene& scene, std::string_view name) {
    loaded.emplace_back(name);
    // Only "A" makes an object that redirects; loading "B" or "C" therefore starts no further
    // load.
    if (name == "A") scene.CreateGameObject("a")->AddComponent<Redirect>();
    return true;
  };
  testing::SceneHarness h(std::move(setup));
  h.scene().LoadScene("A");
  h.scene().LoadScene("B");
  // The running load finishes first, so "B" is loaded in full. "C" is held back until the step
  // below and then replaces it.
  EXPECT_EQ(h.scene().sceneName(), "B");
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  h.Step();
  EXPECT_EQ(h.scene().sceneName(), "C");
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "C"}));
}

// Tests and tools may make scenes side by side; the current one is always a live one.
TEST(SceneCurrent, FollowsTheNewestLiveScene) {
  auto a = std::make_unique<Scene>();
  auto b = std::make_unique<Scene>();
  EXPECT_EQ(Scene::Current(), b.get());
  // Removing the older scene must leave the current one alone; only when b goes as well is there
  // none.
  a.reset();
  EXPECT_EQ(Scene::Current(), b.get());
  b.reset();
  EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace
}  // namespace sky
