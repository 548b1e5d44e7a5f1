#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

// Live scenes, oldest first; the last one is current.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}

// Starts created during Start run in the same pass; this bounds a runaway chain.
constexpr int kMaxStartRounds = 64;
constexpr int kMaxDestroyRounds = 64;

bool ByOrder(const Component* a, const Component* b) {
  return a->type().executionOrder < b->type().executionOrder;
}

// Stable, in place and allocation-free (std::stable_sort takes a buffer every call). Batches are
// nearly sorted, since most types keep the default order, so this is close to one pass.
void SortByOrder(std::vector<Component*>& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    Component* c = list[i];
    size_t j = i;
    for (; j > 0 && ByOrder(c, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = c;
  }
}

Sequence DestroyAfter(Scene* scene, Ref<GameObject> object, float delay) {
  co_await Wait(delay);
  if (object) scene->Destroy(object.get());
}

}  // namespace

Scene::Scene(SceneSetup setup) : setup_(std::move(setup)), clock_(setup_.clock) {
  LiveScenes().push_back(this);
  sequencer_.SetClock(SeqClock());
  // Room for a crowd's deaths in one frame (bodies, bursts, pieces and their components), so
  // that the queues of a frame that spawns or destroys do not grow in play. The start and
  // destroy queues trade places every round, so both halves of each pair get it.
  constexpr size_t kQueueRoom = 256;
  for (auto* queue : {&startQueue_, &startBatch_, &joinAfterWalk_, &componentDestroyQueue_,
                      &componentDestroyBatch_})
    queue->reserve(kQueueRoom);
  for (auto* queue : {&destroyQueue_, &destroyBatch_}) queue->reserve(kQueueRoom);
  startDue_.reserve(kQueueRoom);
  deadObjects_.reserve(kQueueRoom);
  deadComponents_.reserve(kQueueRoom);
  // Tree walks: a destroy's subtree and the deactivation inside it, an activation and the
  // Awakes that instantiate more, for objects the size of an enemy.
  constexpr int kScratchLists = 4;
  componentScratch_.Prime(kScratchLists, kQueueRoom);
  objectScratch_.Prime(kScratchLists, kQueueRoom);
  taken_.reserve(kQueueRoom / 8);
}

Scene::~Scene() {
  inFrame_ = true;  // destroys below must not recurse into loads
  unloading_ = true;
  sequencer_.StopAll();
  for (GameObject* root : roots()) DestroyNow(*root);
  pool_.Clear();
  objects_.clear();
  deadComponents_.clear();
  for (std::unique_ptr<GameObject>& go : deadObjects_) go.reset();
  deadObjects_.clear();
  systems_.clear();
  std::erase(LiveScenes(), this);
}

Scene* Scene::Current() {
  const std::vector<Scene*>& scenes = LiveScenes();
  return scenes.empty() ? nullptr : scenes.back();
}

SequenceClock Scene::SeqClock() const {
  return {clock_.time(), clock_.unscaledTime(), clock_.frameCount(), clock_.fixedStepCount()};
}

// ---- creation -------------------------------------------------------------------------------

GameObject* Scene::CloneNode(const GameObject& original, Transform* parent,
                             std::vector<std::unique_ptr<GameObject>>& made, CloneMap& map) {
  auto copy = std::make_unique<GameObject>(original.name);
  GameObject* go = copy.get();
  go->tag = original.tag;
  go->layer = original.layer;
  go->activeSelf_ = original.activeSelf_;
  Transform& t = go->transform_;
  t.localPosition_ = original.transform_.localPosition_;
  t.localRotation_ = original.transform_.localRotation_;
  t.localScale_ = original.transform_.localScale_;
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
  }
  map.Add(original, go);
  map.Add(original.transform_, &t);
  go->components_.reserve(original.components_.size());
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    Component* cc = c->type_->clone(*c->type_, *c);
    cc->type_ = c->type_;
    cc->gameObject_ = go;
    cc->enabled_ = c->enabled_;  // types copied field by field skip the copy constructor
    go->components_.emplace_back(cc);
    map.Add(*c, cc);
  }
  made.push_back(std::move(copy));
  for (const Transform* child : original.transform_.children_) {
    CloneNode(child->gameObject(), &t, made, map);
  }
  return go;
}

std::vector<GameObject*> Scene::CloneObjectTrees(const std::vector<const GameObject*>& originals,
                                                 std::vector<std::unique_ptr<GameObject>>& made) {
  CloneMap map;
  map.epoch = CloneMap::NextEpoch();
  map.copies.reserve(128);
  std::vector<GameObject*> roots;
  roots.reserve(originals.size());
  for (const GameObject* original : originals)
    roots.push_back(CloneNode(*original, nullptr, made, map));
  RemapCopies(made, map);
  return roots;
}

void Scene::RemapCopies(const std::vector<std::unique_ptr<GameObject>>& made, const CloneMap& map) {
  for (const auto& go : made) {
    for (const auto& c : go->components()) {
      for (const FieldInfo& field : c->type().fields) {
        if (field.remap) field.remap(c->type().self(c.get()), map);
      }
    }
  }
}

GameObject* Scene::CloneObjectTree(const GameObject& original,
                                   std::vector<std::unique_ptr<GameObject>>& made) {
  return CloneObjectTrees({&original}, made).front();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* go = object.get();
  if (parent) go->transform().SetParent(parent, false);
  go->scene_ = this;
  go->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  GameObject* const roots[] = {go};
  Activate(roots);
  return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr);
}

GameObject* Scene::InstantiateAt(const GameObject& original, Transform* parent, const Pose* pose) {
  // Only templates are pooled: a copy of a live object is always a clone.
  const bool pooled = !original.scene_ && pool_.Poolable(original);
  if (pooled && pool_.Take(original, taken_)) return Place(taken_, parent, pose);
  std::vector<std::unique_ptr<GameObject>> made;
  made.reserve(32);
  GameObject* root = CloneObjectTree(original, made);
  if (pooled) {
    root->pooledFrom_ = original.id();
    pool_.NoteFreshCopy(original);
  }
  return Place(made, parent, pose);
}

GameObject* Scene::Place(std::vector<std::unique_ptr<GameObject>>& made, Transform* parent,
                         const Pose* pose) {
  GameObject* root = made.front().get();
  if (parent) root->transform_.SetParent(parent, false);
  if (pose) root->transform_.SetPositionAndRotation(pose->position, pose->rotation);
  Adopt(made);
  made.clear();
  GameObject* const roots[] = {root};
  Activate(roots);
  return root;
}

std::vector<GameObject*> Scene::InstantiateAll(const std::vector<const GameObject*>& originals) {
  std::vector<std::unique_ptr<GameObject>> made;
  std::vector<GameObject*> roots = CloneObjectTrees(originals, made);
  Adopt(made);
  Activate(roots);
  return roots;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>>& made) {
  for (auto& go : made) {
    go->scene_ = this;
    go->sceneSlot_ = objects_.size();
    for (const auto& c : go->components_) Register(*c);
    objects_.push_back(std::move(go));
  }
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab.root()) {
    Log::Error(Str("prefab '", prefab.name(), "' is empty; nothing instantiated"));
    return nullptr;
  }
  return Instantiate(*prefab.root(), parent);
}

GameObject* Scene::Instantiate(const Prefab& prefab, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
  if (!prefab.root()) return Instantiate(prefab, parent);
  // Placed before it wakes up, so that Awake sees where it stands.
  const Pose pose{position, rotation};
  return InstantiateAt(*prefab.root(), parent, &pose);
}

GameObject* Scene::InstantiateParked(const Prefab& prefab, const glm::vec3& position,
                                     const glm::quat& rotation) {
  if (!prefab.root()) {
    Log::Error(Str("prefab '", prefab.name(), "' is empty; nothing instantiated"));
    return nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> made;
  made.reserve(32);
  GameObject* root = CloneObjectTree(*prefab.root(), made);
  root->activeSelf_ = false;
  root->transform_.SetPositionAndRotation(position, rotation);
  Adopt(made);
  std::vector<Component*> waking = componentScratch_.Take();
  std::vector<GameObject*> stack = objectScratch_.Take();
  stack.push_back(root);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (const auto& c : go->components_) waking.push_back(c.get());
    for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
  }
  SortByOrder(waking);
  ++activating_;
  for (Component* c : waking) {
    if (c->destroyed_ || c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  --activating_;
  componentScratch_.Give(std::move(waking));
  objectScratch_.Give(std::move(stack));
  if (PerformDeferredLoad()) return nullptr;  // the load took the copy with the rest of the scene
  return root;
}

void Scene::Register(Component& c) {
  if (walkingLists_) {
    joinAfterWalk_.emplace_back(&c);
    return;
  }
  InsertIntoLists(c);
}

void Scene::InsertIntoLists(Component& c) {
  auto insert = [&c](std::vector<Component*>& list) {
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
    go->activeInHierarchy_ = true;
    for (const auto& c : go->components_) entering.push_back(c.get());
    const auto& kids = go->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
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

bool Scene::PerformDeferredLoad() {
  if (activating_ != 0 || !loadRequested_ || inFrame_) return false;
  loadRequested_ = false;
  PerformLoad();
  return true;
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
      if (c.sequences_) {
        sequencer_.StopOwnedBy(c.id());
        c.sequences_ = 0;
      }
    }
    for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
  }
  objectScratch_.Give(std::move(stack));
}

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
  c.live_ = false;
  c.OnDisable();
}

// ---- the frame -----------------------------------------------------------------------------

void Scene::Frame(double realSeconds) {
  inFrame_ = true;
  const int steps = clock_.BeginFrame(realSeconds);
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
    if (c->live_ && c->started_) (c->*fn)();
  }
  walkingLists_ = false;
  if (joinAfterWalk_.empty()) return;
  for (const Ref<Component>& ref : joinAfterWalk_) {
    if (Component* c = ref.get(); c && !c->destroyed_) InsertIntoLists(*c);
  }
  joinAfterWalk_.clear();
}

// ---- destruction ---------------------------------------------------------------------------

void Scene::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (!object->scene_) {
    Log::Warning(Str("'", object->name, "' is a template, not a scene object; not destroyed"));
    return;
  }
  if (delay > 0.0f) {
    StartEngineSequence(DestroyAfter(this, object, delay));
    return;
  }
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (component->gameObject_->scene_ != this) {
    Log::Warning(Str("a component of '", component->gameObject_->name,
                     "' is not in this scene; not destroyed"));
    return;
  }
  componentDestroyQueue_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root().gameObject().keepOnLoad_ = true;
}

void Scene::FlushDestroys() {
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
    // OnDestroy may queue more destroys; they run in the next round.
    componentDestroyBatch_.swap(componentDestroyQueue_);
    for (const Ref<Component>& ref : componentDestroyBatch_) {
      if (Component* c = ref.get()) DestroyNow(*c);
    }
    componentDestroyBatch_.clear();
    destroyBatch_.swap(destroyQueue_);
    for (const Ref<GameObject>& ref : destroyBatch_) {
      if (GameObject* go = ref.get()) DestroyNow(*go);
    }
    destroyBatch_.clear();
  }
  CompactLists();
}

void Scene::DestroyNow(Component& c) {
  if (c.destroyed_) return;
  Exit(c);
  if (c.sequences_) sequencer_.StopOwnedBy(c.id());
  c.sequences_ = 0;
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  if (c.type_->hasUpdate || c.type_->hasFixedUpdate || c.type_->hasLateUpdate) listsDirty_ = true;
  auto& owned = c.gameObject_->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it == owned.end()) return;
  deadComponents_.push_back(std::move(*it));
  owned.erase(it);
}

void Scene::DestroyNow(GameObject& object) {
  if (object.scene_ != this) return;  // already gone in an earlier destroy of this flush
  std::vector<GameObject*> subtree = objectScratch_.Take();
  subtree.push_back(&object);
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.children_)
      subtree.push_back(&child->gameObject());
  }
  for (GameObject* go : subtree) go->destroyPending_ = true;
  Deactivate(object);
  for (GameObject* go : subtree) {
    // By index: an OnDestroy may add components to its object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.sequences_) sequencer_.StopOwnedBy(c.id());
      c.sequences_ = 0;
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.awoken_) c.OnDestroy();
      if (c.type_->hasUpdate || c.type_->hasFixedUpdate || c.type_->hasLateUpdate)
        listsDirty_ = true;
    }
  }
  if (Transform* parent = object.transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform_));
    object.transform_.parent_ = nullptr;
  }
  InstancePool::Tree* slot = object.pooledFrom_ && !unloading_ ? pool_.ParkSlot(object) : nullptr;
  if (slot) {
    Park(object, *slot);
    objectScratch_.Give(std::move(subtree));
    return;
  }
  // Children first, so that no object outlives the parent it points at.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    std::unique_ptr<GameObject> owned = TakeOut(**it);
    owned->transform_.children_.clear();
    owned->scene_ = nullptr;
    deadObjects_.push_back(std::move(owned));
  }
  objectScratch_.Give(std::move(subtree));
}

// One pass over each list drops every destroyed component; only then is the memory freed.
void Scene::CompactLists() {
  if (listsDirty_) {
    for (auto* list : {&updateList_, &fixedList_, &lateList_})
      std::erase_if(*list, [](const Component* c) { return c->destroyed_; });
    listsDirty_ = false;
  }
  // Lone components first, while their objects exist; then objects, children before parents.
  deadComponents_.clear();
  for (std::unique_ptr<GameObject>& go : deadObjects_) go.reset();
  deadObjects_.clear();
  pool_.Settle();
}

// ---- scene loading -------------------------------------------------------------------------

void Scene::LoadScene(std::string name) {
  pendingLoad_ = std::move(name);
  if (inFrame_ || activating_ > 0) {
    loadRequested_ = true;
    return;
  }
  PerformLoad();
}

void Scene::PerformLoad() {
  std::string name = pendingLoad_;
  ForEachSystem([&](SceneSystem& system) { system.OnSceneUnloading(); });
  inFrame_ = true;  // a LoadScene from an OnDestroy waits for the next frame
  unloading_ = true;
  // Rounds: an OnDestroy may spawn new roots (an explosion), which go too.
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    bool destroyed = false;
    for (GameObject* root : roots()) {
      if (root->keepOnLoad_ || root->scene_ != this) continue;
      DestroyNow(*root);
      destroyed = true;
    }
    FlushDestroys();
    if (!destroyed) break;
  }
  pool_.Clear();  // the parked instances go with the scene they were parked in
  unloading_ = false;
  inFrame_ = false;
  // A LoadScene from an OnDestroy above is for the next frame; this load keeps its own name.
  sceneName_ = std::move(name);
  if (!setup_.loader) {
    Log::Error(Str("cannot load scene '", sceneName_, "': no scene loader is set"));
  } else if (!setup_.loader(*this, sceneName_)) {
    Log::Error(Str("cannot load scene '", sceneName_, "': there is no such scene"));
  }
  ForEachSystem([&](SceneSystem& system) { system.OnSceneLoaded(); });
}

// ---- finding -------------------------------------------------------------------------------

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->transform_.parent_) out.push_back(o.get());
  }
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    for (GameObject* root : roots()) {
      if (root->name != name.substr(0, slash)) continue;
      Transform* t = root->transform_.Find(name.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->name == name) return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  }
  return out;
}

// ---- shortcuts on the current scene --------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Scene::Current()->Instantiate(prefab, parent);
}
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Scene::Current()->Instantiate(prefab, position, rotation, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Scene::Current()->Instantiate(original, parent);
}
void Destroy(GameObject* object, float delay) {
  Scene::Current()->Destroy(object, delay);
}
void Destroy(Component* component) {
  Scene::Current()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
  Scene::Current()->DontDestroyOnLoad(object);
}
void LoadScene(std::string name) {
  Scene::Current()->LoadScene(std::move(name));
}

}  // namespace sky
