#pragma once
// Float properties that clips can drive besides transforms: a UI group's alpha, a channel of a
// material colour, a light's intensity. A module that owns such a value registers it once by name
// ("Type.property"); a float track naming it then drives it on the object at the track's path.
// A name that is not registered falls back to a float scene field of a registered component type
// of that name (e.g. "CanvasGroup.alpha"), which is set-only: with no reading of the value, the
// animator cannot restore it when a state leaves it alone.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {

struct FieldInfo;

struct FloatPropertyAccess {
  std::function<Component*(GameObject&)> find;  // the component that holds it, or null
  std::function<void(Component&, float)> set;
  std::function<float(const Component&)> get;  // may be empty (set-only)
};

// A property resolved on one object; empty when the object has nothing of that name. Holds the
// component weakly, so a destroyed component is skipped rather than written.
class FloatBinding {
 public:
  FloatBinding() = default;
  explicit operator bool() const { return target_ && (access_ || field_); }
  bool readable() const { return access_ && access_->get; }
  // Writes the value. O(1) for registered properties; a scene-field write parses a JSON number.
  void Set(float value) const;
  float Get() const;  // 0 when not readable

 private:
  friend FloatBinding BindFloatProperty(GameObject&, std::string_view);
  Ref<Component> target_;
  const FloatPropertyAccess* access_ = nullptr;
  const FieldInfo* field_ = nullptr;
  mutable bool warned_ = false;
};

namespace AnimationProperties {

// Registers (or replaces) a property; call at start-up.
void Register(std::string name, FloatPropertyAccess access);

// Registers a property of component type T from a getter and a setter.
template <class T>
void Register(std::string name, float (*get)(const T&), void (*set)(T&, float)) {
  FloatPropertyAccess access;
  access.find = [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
  access.set = [set](Component& c, float v) { set(static_cast<T&>(c), v); };
  if (get) access.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
  Register(std::move(name), std::move(access));
}

const FloatPropertyAccess* Find(std::string_view name);

}  // namespace AnimationProperties

// Resolves `property` on `object`: a registered property first, else a scene field.
FloatBinding BindFloatProperty(GameObject& object, std::string_view property);

}  // namespace sky
