#pragma once
// Weak reference to a scene object, transform or component: 8 bytes, cheap to copy, and empty
// once its target is destroyed ("if the target still exists" is `if (target)`). T may also be an
// interface that components implement (resolved with dynamic_cast).

#include <type_traits>

#include "engine/scene/Object.h"

namespace sky {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(IdOf(target)) {}
  Ref(T& target) : id_(IdOf(&target)) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.get()) {}

  // The target, or null once it was destroyed. One table read (plus a dynamic_cast for interfaces).
  T* get() const {
    Object* object = ObjectRegistry::Resolve(id_);
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }
  // Rebinds to another id (prefab cloning remaps references through this).
  void rebind(ObjectId id) { id_ = id; }

  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  static ObjectId IdOf(T* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return target->id();
    } else {
      return dynamic_cast<Object*>(target)->id();
    }
  }

  ObjectId id_;
};

}  // namespace sky
