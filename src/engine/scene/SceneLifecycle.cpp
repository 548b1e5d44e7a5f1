// The lifecycle order: the update lists, activation (Awake, OnEnable, OnDisable) and the frame
// (Start, FixedUpdate, Update, LateUpdate, with the systems and sequences between them).
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneOrder.h"

namespace sky {
namespace {

// Starts created during Start run in the same pass; this bounds a runaway chain.
constexpr int kMaxStartRounds = 64;

}  // namespace

using detail::ByOrder;
using detail::SortByOrder;

// ---- update lists --------------------------------------------------------------------------

void Scene::Register(Component& c) {
  // Inserting now could reallocate or shift the list that RunUpdates is walking by index. The
  // component waits as a Ref, because it may be gone before the walk ends.
  if (walkingLists_) {
    joinAfterWalk_.emplace_back(&c);
    return;
  }
  InsertIntoLists(c);
}

void Scene::InsertIntoLists(Component& c) {
  auto insert = [&c](std::vector<Component*>& list) {
    // upper_bound places a newcomer behind its equals: into orders 0, 0, 5 a new 0 goes in at
    // index 2, so equal orders update in the order they were inserted.
    auto at = std::upper_bound(list.begin(), list.end(), &c, ByOrder);
    list.insert(at, &c);
  };
  if (c.type_->hasUpdate) insert(updateList_);
  if (c.type_->hasFixedUpdate) insert(fixedList_);
  if (c.type_->hasLateUpdate) insert(lateList_);
}

// ---- activation ----------------------------------------------------------------------------

void Scene::Activate(std::span<GameObject* const> roots) {
  std::vector<Component*> entering = componentScratch_.Take();
  std::vector<GameObject*> stack = objectScratch_.Take();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // An object under an inactive parent waits for the parent's activation.
    const Transform* parent = (*it)->transform_.parent_;
    if (!parent || parent->gameObject().activeInHierarchy_) stack.push_back(*it);
  }
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeSelf_ || go->destroyPending_ || go->scene_ != this) continue;
    // Set across the trees before the first Enter, so an Awake sees the final flags of its
    // relatives and Enter's own check passes.
    go->activeInHierarchy_ = true;
    for (const auto& c : go->components_) entering.push_back(c.get());
    const auto& kids = go->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // The sort is stable: a child's component with order -10 enters before its parent's at 0, but
  // with both at 0 the parent's goes first.
  SortByOrder(entering);
  // Destroys wait for the flush and a load for the end of the outermost activation, so the
  // pointers stay valid for the whole loop.
  ++activating_;
  for (Component* c : entering) Enter(*c);
  --activating_;
  componentScratch_.Give(std::move(entering));
  objectScratch_.Give(std::move(stack));
  PerformDeferredLoad();
}

void Scene::Deactivate(GameObject& root) {
  std::vector<GameObject*> stack = objectScratch_.Take();
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = false;
    // By index: an OnDisable may add components to its object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      Exit(c);
      // StopOwnedBy scans the whole active list, so it runs only when this is nonzero. A sequence
      // that is itself executing this call is only flagged, and ends at its next wait.
      if (c.sequences_) {
        sequencer_.StopOwnedBy(c.id());
        c.sequences_ = 0;
      }
    }
    for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
  }
  objectScratch_.Give(std::move(stack));
}

// Moves a component forward through Awake, OnEnable and the Start queue. Each step is guarded by
// its own flag, so entering twice does nothing more. A disabled component gets Awake alone.
void Scene::Enter(Component& c) {
  if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    c.OnEnable();
  }
  if (c.live_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Scene::Exit(Component& c) {
  if (!c.live_) return;
  // Cleared before the callback, so an Exit reached again from OnDisable returns at once and
  // OnDisable stays paired with OnEnable.
  c.live_ = false;
  c.OnDisable();
}

// ---- the frame -----------------------------------------------------------------------------

void Scene::Frame(double realSeconds) {
  inFrame_ = true;
  const int steps = clock_.BeginFrame(realSeconds);
  // Waits begun in a Start below stamp themselves with this clock. One stamped with frame 10 is
  // held back by the 10 <= 10 test in ResumeFrame and goes on in frame 11 at the earliest.
  sequencer_.SetClock(SeqClock());
  RunStarts();
  RunFixedSteps(steps);
  input_.BeginFrame();
  input_.Dispatch();
  ForEachSystem([&](SceneSystem& system) { system.OnBeforeUpdate(); });
  RunUpdates(updateList_, &Component::Update);
  sequencer_.ResumeFrame(SeqClock());
  ForEachSystem([&](SceneSystem& system) { system.OnAfterUpdate(); });
  RunUpdates(lateList_, &Component::LateUpdate);
  ForEachSystem([&](SceneSystem& system) { system.OnLateUpdate(); });
  FlushDestroys();
  onEndFrame_.Raise();
  inFrame_ = false;
  if (loadRequested_) {
    loadRequested_ = false;
    PerformLoad();
  }
}

// Order holds within a round only: a component queued by a Start runs in the next round, even if
// its order is lower than that of one just run. What is left after 64 rounds stays queued for the
// next frame.
void Scene::RunStarts() {
  for (int round = 0; round < kMaxStartRounds && !startQueue_.empty(); ++round) {
    startBatch_.swap(startQueue_);  // Starts queue new components for the next round
    startDue_.clear();
    for (const Ref<Component>& ref : startBatch_) {
      if (Component* c = ref.get()) startDue_.push_back(c);
    }
    startBatch_.clear();
    SortByOrder(startDue_);
    for (Component* c : startDue_) {
      if (c->destroyed_ || c->started_) continue;
      c->startQueued_ = false;
      if (!c->live_) continue;  // queued again when it is enabled
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunFixedSteps(int steps) {
  for (int i = 0; i < steps; ++i) {
    clock_.BeginFixedStep();
    sequencer_.SetClock(SeqClock());
    RunUpdates(fixedList_, &Component::FixedUpdate);
    const float dt = static_cast<float>(clock_.fixedDeltaTime());
    ForEachSystem([&](SceneSystem& system) { system.OnFixedStep(dt); });
    sequencer_.ResumeFixedStep(SeqClock());
    clock_.EndFixedStep();
  }
  sequencer_.SetClock(SeqClock());
}

void Scene::RunUpdates(std::vector<Component*>& list, void (Component::*fn)()) {
  walkingLists_ = true;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // A component instantiated during Update may be live but is not started yet; its Start runs
    // near the top of the next frame, ahead of its first Update.
    if (c->live_ && c->started_) (c->*fn)();
  }
  walkingLists_ = false;
  if (joinAfterWalk_.empty()) return;
  for (const Ref<Component>& ref : joinAfterWalk_) {
    if (Component* c = ref.get(); c && !c->destroyed_) InsertIntoLists(*c);
  }
  joinAfterWalk_.clear();
}

}  // namespace sky
