#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

Scene* g_current = nullptr;

// Starts created during Start run in the same pass; this bounds a runaway chain.
constexpr int kMaxStartRounds = 64;
constexpr int kMaxDestroyRounds = 64;

bool ByOrder(const Component* a, const Component* b) {
  return a->type().executionOrder < b->type().executionOrder;
}

Sequence DestroyAfter(Scene* scene, Ref<GameObject> object, float delay) {
  co_await Wait(delay);
  if (object) scene->Destroy(object.get());
}

}  // namespace

Scene::Scene(SceneSetup setup)
    : setup_(std::move(setup)), clock_(setup_.clock), previous_(g_current) {
  g_current = this;
  sequencer_.SetClock(SeqClock());
}

Scene::~Scene() {
  inFrame_ = true;  // destroys below must not recurse into loads
  sequencer_.StopAll();
  for (GameObject* root : roots()) DestroyNow(*root);
  objects_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() {
  return g_current;
}

SequenceClock Scene::SeqClock() const {
  return {clock_.time(), clock_.unscaledTime(), clock_.frameCount(), clock_.fixedStepCount()};
}

// ---- creation -------------------------------------------------------------------------------

uint32_t g_cloneEpoch = 0;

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
  auto mapTo = [&](const Object& from, Object* to) {
    const_cast<Object&>(from).cloneEpoch_ = map.epoch;
    const_cast<Object&>(from).cloneSlot_ = static_cast<uint32_t>(map.copies.size());
    map.copies.push_back(to);
  };
  mapTo(original, go);
  mapTo(original.transform_, &t);
  go->components_.reserve(original.components_.size());
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    Component* cc = c->type_->clone(*c->type_, *c);
    cc->type_ = c->type_;
    cc->gameObject_ = go;
    go->components_.emplace_back(cc);
    mapTo(*c, cc);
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
  map.epoch = ++g_cloneEpoch;
  map.copies.reserve(128);
  std::vector<GameObject*> roots;
  roots.reserve(originals.size());
  for (const GameObject* original : originals)
    roots.push_back(CloneNode(*original, nullptr, made, map));
  for (const auto& go : made) {
    for (const auto& c : go->components()) {
      for (const FieldInfo& field : c->type().fields) {
        if (field.remap) field.remap(c->type().self(c.get()), map);
      }
    }
  }
  return roots;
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
  Activate({go});
  return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr);
}

GameObject* Scene::InstantiateAt(const GameObject& original, Transform* parent, const Pose* pose) {
  std::vector<std::unique_ptr<GameObject>> made;
  made.reserve(32);
  GameObject* root = CloneObjectTree(original, made);
  if (parent) root->transform_.SetParent(parent, false);
  if (pose) root->transform_.SetPositionAndRotation(pose->position, pose->rotation);
  Adopt(made);
  Activate({root});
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

void Scene::Register(Component& c) {
  auto insert = [&c](std::vector<Component*>& list) {
    auto at = std::upper_bound(list.begin(), list.end(), &c, ByOrder);
    list.insert(at, &c);
  };
  if (c.type_->hasUpdate) insert(updateList_);
  if (c.type_->hasFixedUpdate) insert(fixedList_);
  if (c.type_->hasLateUpdate) insert(lateList_);
}

// ---- activation ----------------------------------------------------------------------------

void Scene::Activate(const std::vector<GameObject*>& roots) {
  std::vector<Component*> entering;
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeSelf_ || go->destroyPending_) continue;
    go->activeInHierarchy_ = true;
    for (const auto& c : go->components_) entering.push_back(c.get());
    const auto& kids = go->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  std::stable_sort(entering.begin(), entering.end(), ByOrder);
  for (Component* c : entering) Enter(*c);
}

void Scene::Deactivate(GameObject& root) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = false;
    for (const auto& c : go->components_) {
      Exit(*c);
      if (c->sequences_) {
        sequencer_.StopOwnedBy(c->id());
        c->sequences_ = 0;
      }
    }
    for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
  }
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
  for (auto& [type, system] : systems_) system->OnBeforeUpdate();
  RunUpdates(updateList_, &Component::Update);
  sequencer_.ResumeFrame(SeqClock());
  for (auto& [type, system] : systems_) system->OnAfterUpdate();
  RunUpdates(lateList_, &Component::LateUpdate);
  for (auto& [type, system] : systems_) system->OnLateUpdate();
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
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    std::vector<Component*> due;
    due.reserve(batch.size());
    for (const Ref<Component>& ref : batch) {
      if (Component* c = ref.get()) due.push_back(c);
    }
    std::stable_sort(due.begin(), due.end(), ByOrder);
    for (Component* c : due) {
      if (!ObjectRegistry::Resolve(c->id()) || c->started_) continue;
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
    for (auto& [type, system] : systems_) system->OnFixedStep(dt);
    sequencer_.ResumeFixedStep(SeqClock());
    clock_.EndFixedStep();
  }
  sequencer_.SetClock(SeqClock());
}

void Scene::RunUpdates(std::vector<Component*>& list, void (Component::*fn)()) {
  const size_t n = list.size();  // components added meanwhile start next frame anyway
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->live_ && c->started_) (c->*fn)();
  }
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
  componentDestroyQueue_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root().gameObject().keepOnLoad_ = true;
}

void Scene::FlushDestroys() {
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Ref<Component>& ref : components) {
      if (Component* c = ref.get()) DestroyNow(*c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* go = ref.get()) DestroyNow(*go);
    }
  }
  CompactLists();
}

void Scene::DestroyNow(Component& c) {
  if (c.destroyed_) return;
  Exit(c);
  if (c.sequences_) sequencer_.StopOwnedBy(c.id());
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  for (auto* list : {&updateList_, &fixedList_, &lateList_}) {
    auto it = std::find(list->begin(), list->end(), &c);
    if (it != list->end()) {
      *it = nullptr;
      listsDirty_ = true;
    }
  }
  auto& owned = c.gameObject_->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it != owned.end()) owned.erase(it);
}

void Scene::DestroyNow(GameObject& object) {
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.children_)
      subtree.push_back(&child->gameObject());
  }
  for (GameObject* go : subtree) go->destroyPending_ = true;
  Deactivate(object);
  for (GameObject* go : subtree) {
    for (const auto& c : go->components_) {
      if (c->sequences_) sequencer_.StopOwnedBy(c->id());
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (Transform* parent = object.transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform_));
    object.transform_.parent_ = nullptr;
  }
  for (GameObject* go : subtree) {
    for (const auto& c : go->components_) {
      if (!c->type_->hasUpdate && !c->type_->hasFixedUpdate && !c->type_->hasLateUpdate) continue;
      for (auto* list : {&updateList_, &fixedList_, &lateList_}) {
        auto it = std::find(list->begin(), list->end(), c.get());
        if (it != list->end()) *it = nullptr;
      }
      listsDirty_ = true;
    }
  }
  // Children first, so that no object outlives the parent it points at.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    size_t slot = go->sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    owned->transform_.children_.clear();
  }
}

void Scene::CompactLists() {
  if (!listsDirty_) return;
  for (auto* list : {&updateList_, &fixedList_, &lateList_}) std::erase(*list, nullptr);
  listsDirty_ = false;
}

// ---- scene loading -------------------------------------------------------------------------

void Scene::LoadScene(std::string name) {
  pendingLoad_ = std::move(name);
  if (inFrame_) {
    loadRequested_ = true;
    return;
  }
  PerformLoad();
}

void Scene::PerformLoad() {
  for (auto& [type, system] : systems_) system->OnSceneUnloading();
  inFrame_ = true;  // a LoadScene from an OnDestroy waits for the next frame
  for (GameObject* root : roots()) {
    if (!root->keepOnLoad_) DestroyNow(*root);
  }
  FlushDestroys();
  inFrame_ = false;
  sceneName_ = pendingLoad_;
  if (!setup_.loader) {
    Log::Error(Str("cannot load scene '", sceneName_, "': no scene loader is set"));
  } else if (!setup_.loader(*this, sceneName_)) {
    Log::Error(Str("cannot load scene '", sceneName_, "': there is no such scene"));
  }
  for (auto& [type, system] : systems_) system->OnSceneLoaded();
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
