// The scene's side of the instance pool: parking a destroyed instance and warming a template.
#include "engine/assets/Prefab.h"
#include "engine/scene/Scene.h"

namespace sky {

std::unique_ptr<GameObject> Scene::TakeOut(GameObject& go) {
  const size_t slot = go.sceneSlot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->sceneSlot_ = slot;
  }
  objects_.pop_back();
  return owned;
}

// Depth first, as the clone made them; the links among the instance's own objects stay, so the
// pool can rebuild it node for node against its template.
void Scene::Park(GameObject& go, InstancePool::Tree& tree) {
  tree.push_back(TakeOut(go));
  go.scene_ = nullptr;
  for (Transform* child : go.transform_.children_) Park(child->gameObject(), tree);
}

void Scene::WarmPool(const Prefab& prefab, int count) {
  if (const GameObject* root = prefab.root()) pool_.Warm(*root, count);
}

void WarmPool(const Prefab* prefab, int count) {
  if (prefab) Scene::Current()->WarmPool(*prefab, count);
}

}  // namespace sky
