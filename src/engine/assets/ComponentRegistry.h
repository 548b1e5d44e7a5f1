#pragma once
// Component types by name, for prefabs. Each module registers its types once at start-up
// (RegisterSceneComponents, RegisterPhysicsComponents, ... and the game's own list); registering
// runs the type's Describe to collect its scene fields and message handlers.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace sky {

namespace ComponentRegistry {

void Add(ComponentTypeInfo& info);
const ComponentTypeInfo* Find(std::string_view name);
std::vector<std::string> Names();

// Registers T under `name` (idempotent).
template <class T>
void Register(const char* name) {
  ComponentTypeInfo& info = TypeInfo<T>();
  if (!info.name.empty()) return;
  info.name = name;
  FieldSet<T> set(info.fields, &info.messages);
  if constexpr (requires(FieldSet<T> & f) { T::Describe(f); }) T::Describe(set);
  Add(info);
}

}  // namespace ComponentRegistry

}  // namespace sky
