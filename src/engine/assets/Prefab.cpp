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

}  // namespace sky
