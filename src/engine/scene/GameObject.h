#pragma once
// A scene object: a name, tag, layer and active flag, a Transform, and the components attached
// to it. Objects live in a Scene (or, as templates, inside a Prefab); create them with
// Scene::CreateGameObject or Instantiate, remove them with Destroy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace sky {

class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  // 0..31, used by the physics collision matrix and ray-cast masks. Set it in play with
  // SetLayer: a plain write reaches the physics at its next step, SetLayer also the next query.
  int layer = 0;
  void SetLayer(int value) {
    layer = value;
    ++layerStamp_;
  }
  // Counts SetLayer calls in the process: equal readings mean no layer was set in between.
  static uint64_t LayerStamp() { return layerStamp_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  // True when this object and all its ancestors are active (and it lives in a scene).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable on the subtree's live components and stops their sequences and
  // updates; activating runs Awake (first time) and OnEnable.
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }
  // The object's place among its scene's objects, the order FindObjectsOfType walks them in.
  // Changes when an object before it goes.
  size_t sceneSlot() const { return sceneSlot_; }

  // Adds a component; on an active object in a scene its Awake and OnEnable run before this
  // returns.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeInfo<T>(), new T()));
  }
  Component* AddComponent(const ComponentTypeInfo& type, Component* component);

  // O(components) with a type check each (ComponentCast.h); cache the result in Awake for per-frame
  // use.
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Calls `f(T*)` on each, in the order of GetComponentsInChildren, without building a list
  // (recursive, allocation-free).
  template <class T, class F>
  void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
  // This object first, then up the parent chain.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the handler named `message` (declared with FieldSet::Message) on every component that
  // has one; false if none had it. Used by animation events.
  bool SendMessage(std::string_view message);

 private:
  static inline uint64_t layerStamp_ = 0;
  friend class Scene;
  friend class Transform;
  friend class Prefab;
  friend class InstancePool;

  void OnParentChanged();

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  size_t sceneSlot_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;
  // On the root of an instance of a poolable template: the template it is parked as when
  // destroyed (InstancePool.h).
  ObjectId pooledFrom_;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy_ && go->scene_) continue;
    go->GetComponents(out);
    const auto& kids = go->transform_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return out;
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && scene_) return;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = ComponentCast<T>(c.get())) f(t);
  }
  for (Transform* child : transform_.children()) {
    child->gameObject().ForEachComponentInChildren<T>(f, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace sky
