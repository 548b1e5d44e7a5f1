/*
 * Maps component names to their type descriptions. The table holds pointers, not copies, so each
 * registered description must outlive it.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace sky::ComponentRegistry {
namespace {
// Created at the first call, so it is ready however early a type registers.
std::map<std::string, ComponentTypeInfo*, std::less<>>& table() {
  static std::map<std::string, ComponentTypeInfo*, std::less<>> t;
  return t;
}
}  // namespace

void Add(ComponentTypeInfo& info) {
  // A new name starts with a null slot; adding the same description again changes nothing and logs
  // nothing.
  ComponentTypeInfo*& slot = table()[info.name];
  if (slot && slot != &info) {
    Log::Warning(Str("component name '", info.name,
                     "' was registered by another type; prefabs now make the newer one"));
  }
  slot = &info;
}

const ComponentTypeInfo* Find(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& [name, info] : table()) out.push_back(name);
  return out;
}

}  // namespace sky::ComponentRegistry
