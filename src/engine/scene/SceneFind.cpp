// Finding objects by name or tag; finding components by type is templated in Scene.h.
#include "engine/scene/Scene.h"

namespace sky {

// Returns a snapshot, inactive roots included, so teardown and loads can destroy objects while
// looping over it although that reorders `objects_`.
std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->transform_.parent_) out.push_back(o.get());
  }
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  // Only the first slash splits: "A/B/C" looks for roots named "A" and passes "B/C" to their
  // transform.
  size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    for (GameObject* root : roots()) {
      if (root->name != name.substr(0, slash)) continue;
      Transform* t = root->transform_.Find(name.substr(slash + 1));
      // A missing or inactive child moves the search on to the next root of that name.
      if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->name == name) return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

// Matches come in list order, not by age: a removal moves the last object into the gap.
std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  }
  return out;
}

}  // namespace sky
