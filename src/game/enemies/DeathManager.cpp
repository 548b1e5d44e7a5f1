#include "game/enemies/DeathManager.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void DeathManager::Describe(sky::FieldSet<DeathManager>& f) {
  f.Field("bodyMaterials", &DeathManager::bodyMaterials)
      .Field("body", &DeathManager::body)
      .Field("head", &DeathManager::head);
}

void DeathManager::ChangeMaterials() {}

}  // namespace game
