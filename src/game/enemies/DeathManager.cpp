#include "game/enemies/DeathManager.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void DeathManager::Describe(sky::FieldSet<DeathManager>& f) {
  f.Field("bodyMaterials", &DeathManager::bodyMaterials)
      .Field("body", &DeathManager::body)
      .Field("head", &DeathManager::head);
}

void DeathManager::ChangeMaterials() {
  sky::MeshRenderer* bodyRenderer = body.get();
  if (!bodyRenderer) return;
  // A renderer draws one material: the first of the dead look is the body's.
  if (!bodyMaterials.empty()) bodyRenderer->SetMaterial(bodyMaterials.front());
  if (head) head->SetMaterial(bodyRenderer->material.name);
}

}  // namespace game
