#pragma once
// Run-time description of a component type: how to make and copy one, which per-frame callbacks
// it overrides, its execution order, and the scene fields and message handlers it declares.
//
// A type declares its scene fields once, next to the class:
//
//   class Spinner : public Component {
//    public:
//     float speed = 90;
//     Ref<Transform> pivot;
//     static void Describe(FieldSet<Spinner>& f) { f.Field("speed", &Spinner::speed)
//                                                    .Field("pivot", &Spinner::pivot); }
//     static constexpr int kExecutionOrder = 0;  // optional; lower runs first
//   };
//
// and is registered by name (assets/ComponentRegistry.h) so that prefabs can name it.

#include <functional>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

class Component;
class Object;
struct FieldContext;
template <class T>
class FieldSet;

// Maps originals to their copies while a tree is cloned; Remap returns the copy of `original`, or
// `original` itself when it lies outside the cloned tree.
struct CloneMap {
  uint32_t epoch = 0;
  std::vector<Object*> copies;
  Object* Remap(Object* original) const;
  // Records `copy` as the copy of `original` (marks the original with this epoch and a slot).
  void Add(const Object& original, Object* copy);
  // A new epoch for the next clone: marks left on the originals by earlier clones go stale.
  static uint32_t NextEpoch();
};

struct FieldInfo {
  std::string name;
  // Reads the JSON value into the field; problems go to the context's error list.
  std::function<void(void* target, const nlohmann::json& value, FieldContext& ctx)> read;
  // Points references inside a cloned tree at the copies (empty for fields without references).
  std::function<void(void* target, const CloneMap& map)> remap;
  // Copies the field (for types that cannot be copy-constructed as a whole).
  std::function<void(void* target, const void* source)> copy;
};

struct MessageInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentTypeInfo {
  std::string name;  // empty until registered
  int executionOrder = 0;
  bool hasUpdate = false;
  bool hasFixedUpdate = false;
  bool hasLateUpdate = false;
  Component* (*create)() = nullptr;
  // The component as a pointer to its own type (what field functions take).
  void* (*self)(Component* c) = nullptr;
  Component* (*clone)(const ComponentTypeInfo& type, const Component& original) = nullptr;
  // Turns `target` back into a fresh copy of `original` in its own memory (the instance pool's
  // re-arm) and returns it; null for types that do not declare `kPoolable`.
  Component* (*rearm)(const ComponentTypeInfo& type, Component& target,
                      const Component& original) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;
};

namespace detail {

template <class T>
Component* CloneComponent(const ComponentTypeInfo& type, const Component& original) {
  const T& source = static_cast<const T&>(original);
  if constexpr (std::is_copy_constructible_v<T>) {
    return new T(source);
  } else {
    T* copy = new T();
    for (const FieldInfo& field : type.fields) {
      if (field.copy) field.copy(copy, &source);
    }
    return copy;
  }
}

// Ends `target` and builds the copy of `original` where it stood, exactly as CloneComponent
// would: a re-armed component is a fresh copy, with a new id. Allocates only what T's copy does
// (a long string field, a filled list); the pooled types copy small fields only.
template <class T>
Component* RearmComponent(const ComponentTypeInfo& type, Component& target,
                          const Component& original) {
  const T& source = static_cast<const T&>(original);
  T* old = static_cast<T*>(&target);
  if constexpr (requires { typename T::Room; }) {
    // A type with lists sized by its use (`Room`, `TakeRoom`, a copy constructor taking it back)
    // keeps their buffers, so that the copy does not reach the heap.
    typename T::Room room = old->TakeRoom();
    old->~T();
    return new (old) T(source, std::move(room));
  }
  old->~T();
  if constexpr (std::is_copy_constructible_v<T>) {
    return new (old) T(source);
  } else {
    T* copy = new (old) T();
    for (const FieldInfo& field : type.fields) {
      if (field.copy) field.copy(copy, &source);
    }
    return copy;
  }
}

// A type opts into the instance pool with `static constexpr bool kPoolable = true;`: rebuilding
// it in place is then as good as a fresh copy and allocation-free for its templates' values.
template <class T>
constexpr bool PoolableOf() {
  if constexpr (requires { T::kPoolable; }) {
    return T::kPoolable;
  } else {
    return false;
  }
}

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace detail

// The one description of T, made on first use (AddComponent<T> needs no registration).
template <class T>
ComponentTypeInfo& TypeInfo();

}  // namespace sky
