// Instantiation: cloning object trees with their components, adopting the copies into the
// scene and waking them up (Activate, or Awake alone for a parked copy).
#include "engine/scene/Scene.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneOrder.h"

namespace sky {

using detail::SortByOrder;

// Copies one object and then its children, depth first, so made lists a parent ahead of its
// descendants and the tree's root first; Place relies on that. Links are written straight into
// parent_ and children_, so no OnParentChanged fires on a half-built copy. scene_ is left for
// Adopt to set.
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
    // A destroyed component gets neither a copy nor a map entry, so a copy can hold fewer
    // components than its original.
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

// One map serves all the originals and the remap waits for the last clone, so the remap hooks can
// reach the copies of every tree, whichever was cloned first. Roots come back in the order of
// originals, none of which may be null.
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
        // A field without a remap hook keeps the value that clone gave it.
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
  // The pose is in world space, so the parent link must come first. Under an unrotated, unscaled
  // parent at x = 10, a pose at x = 12 gives local x = 2; posed first and parented after, the copy
  // would keep local 12 and end up at 22.
  if (parent) root->transform_.SetParent(parent, false);
  if (pose) root->transform_.SetPositionAndRotation(pose->position, pose->rotation);
  Adopt(made);
  // The list may be the member taken_, and an Awake inside Activate may instantiate from the pool
  // again, so it is emptied before anything wakes.
  made.clear();
  GameObject* const roots[] = {root};
  Activate(roots);
  return root;
}

// Every tree is in the scene before any of them wakes, and one Activate sorts all their components
// together, so execution order holds across the whole batch. The pool is not asked.
std::vector<GameObject*> Scene::InstantiateAll(const std::vector<const GameObject*>& originals) {
  std::vector<std::unique_ptr<GameObject>> made;
  std::vector<GameObject*> roots = CloneObjectTrees(originals, made);
  Adopt(made);
  Activate(roots);
  return roots;
}

// Components join the update lists here, before they are awake; RunUpdates passes over them until
// they are live and started. The list is left holding null pointers.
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
  // With no root, the other overload logs the error and returns null.
  if (!prefab.root()) return Instantiate(prefab, parent);
  // Placed before it wakes up, so that Awake sees where it stands.
  const Pose pose{position, rotation};
  return InstantiateAt(*prefab.root(), parent, &pose);
}

// Builds a copy that has had Awake but neither OnEnable nor Start. A later activation finds
// awoken_ set and goes straight on to OnEnable.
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
    // activeSelf_ is not checked, so components on inactive children get their Awake here as well.
    for (const auto& c : go->components_) waking.push_back(c.get());
    for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
  }
  SortByOrder(waking);
  ++activating_;
  for (Component* c : waking) {
    // An Awake earlier in this loop may have destroyed or woken a later entry.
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

}  // namespace sky
