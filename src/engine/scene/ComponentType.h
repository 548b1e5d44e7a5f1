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
#include <string>
#include <type_traits>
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
