/*
 * Builds a prefab's object tree: objects_ owns every object added, while roots_ only points at
 * those given no parent.
 */
#include "engine/assets/Prefab.h"

namespace sky {

GameObject* Prefab::AddObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(std::move(name)));
  GameObject* object = objects_.back().get();
  if (parent) {
    object->transform().SetParent(&parent->transform(), false);
  } else {
    roots_.push_back(object);
  }
  return object;
}

GameObject* Prefab::Adopt(std::vector<std::unique_ptr<GameObject>> made, GameObject* parent) {
  if (made.empty()) return nullptr;
  GameObject* root = made.front().get();
  // Only the first object is attached or listed as a root, so the others must already hang below
  // it.
  if (parent) {
    root->transform().SetParent(&parent->transform(), false);
  } else {
    roots_.push_back(root);
  }
  // Moving empties the pointers in made, which is why root was fetched earlier; the objects
  // themselves stay put.
  for (auto& object : made) objects_.push_back(std::move(object));
  return root;
}

}  // namespace sky
