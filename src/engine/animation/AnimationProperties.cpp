/*
 * Turns a property name into a binding on one object and writes floats through it. Registered
 * names use accessors from one process-wide map, and other names are split into a component type
 * and a field that is written as JSON. Bindings point straight at map entries, so registering a
 * name again frees the accessor that earlier bindings still use; register before anything binds.
 */
#include "engine/animation/AnimationProperties.h"

#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"

namespace sky {

namespace {

// A function-local static is built on first use, so registration works even from another file's
// static initialiser. The transparent comparator lets Find look up a string_view without building
// a string.
std::map<std::string, std::unique_ptr<FloatPropertyAccess>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<FloatPropertyAccess>, std::less<>> registry;
  return registry;
}

}  // namespace

void AnimationProperties::Register(std::string name, FloatPropertyAccess access) {
  Registry()[std::move(name)] = std::make_unique<FloatPropertyAccess>(std::move(access));
}

const FloatPropertyAccess* AnimationProperties::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

void FloatBinding::Set(float value) const {
  Component* c = target_.get();
  if (!c) return;
  if (access_) {
    access_->set(*c, value);
    return;
  }
  // The reader reports failures into this list, and the first one is logged once per binding, so a
  // bad track does not log every frame.
  std::vector<AssetProblem> problems;
  FieldContext ctx;
  ctx.problems = &problems;
  field_->read(c->type().self(c), nlohmann::json(value), ctx);
  if (problems.empty() || warned_) return;
  warned_ = true;
  Log::Warning(Str("animated property '", c->type().name, ".", field_->name, "' on '",
                   c->gameObject().name, "' is not a number field: ", problems.front().message));
}

float FloatBinding::Get() const {
  Component* c = target_.get();
  return c && readable() ? access_->get(*c) : 0.0f;
}

FloatBinding BindFloatProperty(GameObject& object, std::string_view property) {
  FloatBinding binding;
  if (const FloatPropertyAccess* access = AnimationProperties::Find(property)) {
    if (Component* c = access->find ? access->find(object) : nullptr) {
      binding.target_ = c;
      binding.access_ = access;
    }
    // A registered name whose component is absent ends here, empty, without trying scene fields.
    return binding;
  }
  // Splitting at the last dot keeps earlier dots in the type: "A.B.c" gives type "A.B" and field
  // "c".
  const size_t dot = property.rfind('.');
  if (dot == std::string_view::npos) return binding;
  const std::string_view typeName = property.substr(0, dot);
  const std::string_view fieldName = property.substr(dot + 1);
  for (const auto& c : object.components()) {
    if (c->type().name != typeName || !c->type().self) continue;
    for (const FieldInfo& f : c->type().fields) {
      if (f.name != fieldName) continue;
      binding.target_ = c.get();
      binding.field_ = &f;
      return binding;
    }
  }
  return binding;
}

}  // namespace sky
