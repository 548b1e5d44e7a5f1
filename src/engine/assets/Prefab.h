#pragma once
// A ready template of scene objects, built once from a JSON file by the asset database.
// Instantiate copies it (Scene::Instantiate); the template objects themselves never run.
// A scene file is a prefab with several roots, all instantiated by LoadScene.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace sky {

class Prefab {
 public:
  explicit Prefab(std::string name) : name_(std::move(name)) {}
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& name() const { return name_; }
  // The first root: what Instantiate copies. Null for an empty prefab.
  GameObject* root() const { return roots_.empty() ? nullptr : roots_.front(); }
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Building (the asset loader and tests). Objects are owned by the prefab.
  GameObject* AddObject(std::string name, GameObject* parent);
  // Takes objects made by Scene::CloneObjectTree (root first) under `parent`, or as a root.
  GameObject* Adopt(std::vector<std::unique_ptr<GameObject>> made, GameObject* parent);
  size_t objectCount() const { return objects_.size(); }

 private:
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace sky
