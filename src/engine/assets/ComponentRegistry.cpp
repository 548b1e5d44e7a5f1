#include "engine/assets/ComponentRegistry.h"

#include <map>

namespace sky::ComponentRegistry {
namespace {
std::map<std::string, ComponentTypeInfo*, std::less<>>& table() {
  static std::map<std::string, ComponentTypeInfo*, std::less<>> t;
  return t;
}
}  // namespace

void Add(ComponentTypeInfo& info) {
  table()[info.name] = &info;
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
