/*
 * Keeps an object's active state and components in step with its scene. SetActive and
 * OnParentChanged both combine the object's own flag with its parent's state and leave the subtree
 * work to the scene's Activate and Deactivate.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace sky {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!scene_ || destroyPending_) return;
  Transform* parent = transform_.parent();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  // Under an inactive parent only the object's own flag changes.
  if (!parentActive) return;
  if (active) {
    scene_->Activate(*this);
  } else {
    scene_->Deactivate(*this);
  }
}

// Takes ownership of the component. Type and owner are set before the scene sees it, since Awake
// may use both.
Component* GameObject::AddComponent(const ComponentTypeInfo& type, Component* component) {
  component->type_ = &type;
  component->gameObject_ = this;
  components_.emplace_back(component);
  if (scene_) {
    scene_->Register(*component);
    if (activeInHierarchy_) scene_->Enter(*component);
  }
  return component;
}

bool GameObject::SendMessage(std::string_view message) {
  bool handled = false;
  // Components added by a handler do not get this message. Indexing stays valid if the vector
  // reallocates.
  const size_t n = components_.size();  // a handler may add components
  for (size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    for (const MessageInfo& m : c.type().messages) {
      if (m.name != message) continue;
      m.call(c);
      handled = true;
    }
  }
  return handled;
}

void GameObject::OnParentChanged() {
  if (!scene_) return;
  Transform* parent = transform_.parent();
  bool shouldBeActive = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (shouldBeActive && !activeInHierarchy_) scene_->Activate(*this);
  if (!shouldBeActive && activeInHierarchy_) scene_->Deactivate(*this);
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->live_) components_[i]->OnTransformParentChanged();
  }
}

}  // namespace sky
