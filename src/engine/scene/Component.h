#pragma once
// Base class of everything the game attaches to scene objects. The scene calls the lifecycle
// callbacks in this order: Awake (once, when the object is first active), OnEnable, Start (before
// the component's first Update), then every physics step FixedUpdate, every frame Update and
// LateUpdate, and OnDisable / OnDestroy at the end. Touch callbacks go to the components of the
// object whose collider a touch went down on; contact and trigger callbacks come from physics.

#include <string_view>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace sky {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies scene fields, never lifecycle state
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const ComponentTypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  // Runs OnEnable / OnDisable when the object is active. Sequences keep running either way.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Starts a timed sequence owned by this component; it runs to its first wait now. Not started
  // (warning logged) while the object is inactive.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTransformParentChanged() {}

  // Touch on this object's collider: down, then drag every frame while held, then up.
  virtual void OnTouchDown() {}
  virtual void OnTouchDrag() {}
  virtual void OnTouchUp() {}

  // Physics, once per begin / end of a contact or overlap.
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class InstancePool;

  GameObject* gameObject_ = nullptr;
  const ComponentTypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint16_t sequences_ = 0;  // started so far; skips the sequencer scan on deactivation when 0
};

template <class T>
ComponentTypeInfo& TypeInfo() {
  static ComponentTypeInfo info = [] {
    ComponentTypeInfo t;
    t.executionOrder = detail::ExecutionOrderOf<T>();
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    if constexpr (std::is_default_constructible_v<T>) {
      t.create = []() -> Component* { return new T(); };
    }
    t.clone = &detail::CloneComponent<T>;
    if constexpr (detail::PoolableOf<T>()) t.rearm = &detail::RearmComponent<T>;
    t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    return t;
  }();
  return info;
}

}  // namespace sky
