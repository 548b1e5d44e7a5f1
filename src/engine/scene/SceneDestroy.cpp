// Destruction and scene loading: the deferred destroys and their end-of-frame flush, and the
// load that destroys every object not kept before it brings in the next scene's.
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sky {
namespace {

// Destroys queued by an OnDestroy run in a further round; this bounds a runaway chain.
constexpr int kMaxDestroyRounds = 64;

Sequence DestroyAfter(Scene* scene, Ref<GameObject> object, float delay) {
  co_await Wait(delay);
  if (object) scene->Destroy(object.get());
}

}  // namespace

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

bool Scene::PerformDeferredLoad() {
  if (activating_ != 0 || !loadRequested_ || inFrame_) return false;
  loadRequested_ = false;
  PerformLoad();
  return true;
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

}  // namespace sky
