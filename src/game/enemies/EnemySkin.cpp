/*
 * Dresses an enemy for the current environment. Awake uses the environment index to choose one
 * entry of skins, puts its first material on the mesh and shows its accessory; HideSkin later
 * hides that accessory and leaves the material on. Both share skinIndex, which Awake keeps within
 * the list.
 */
#include "game/enemies/EnemySkin.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/progression/EnvironmentManager.h"

namespace game {

namespace {

int CurrentEnvironment(const sky::Component& asking) {
  const GameManager& gm = GameContext::Of(asking).game();
  const EnvironmentManager* environments = gm.environmentManager.get();
  return environments ? environments->environmentIndex : 0;
}

}  // namespace

void EnemySkin::SkinData::Describe(sky::FieldSet<SkinData>& f) {
  f.Field("index", &SkinData::index)
      .Field("hasAccessory", &SkinData::hasAccessory)
      .Field("accessory", &SkinData::accessory)
      .Field("materials", &SkinData::materials);
}

void EnemySkin::Describe(sky::FieldSet<EnemySkin>& f) {
  f.Field("skins", &EnemySkin::skins).Field("mesh", &EnemySkin::mesh);
}

void EnemySkin::HideSkin() {
  if (skins.empty()) return;
  // There is no range check here: it relies on Awake having set skinIndex to a valid entry.
  const SkinData& skin = skins[static_cast<size_t>(skinIndex)];
  if (skin.hasAccessory && skin.accessory) skin.accessory->SetActive(false);
}

void EnemySkin::Awake() {
  if (skins.empty()) return;
  skinIndex = CurrentEnvironment(*this);
  // With three outfits, environments 0 to 2 are used as they are, while environment 3 logs the
  // error and falls back to outfit 0.
  if (skinIndex < 0 || skinIndex >= static_cast<int>(skins.size())) {
    sky::Log::Error(sky::Str("EnemySkin on '", gameObject().name, "': environment ", skinIndex,
                             " has no outfit (skins has ", skins.size(), "); wearing outfit 0"));
    skinIndex = 0;
  }
  const SkinData& skin = skins[static_cast<size_t>(skinIndex)];
  // A renderer draws one material: the outfit's first.
  if (mesh && !skin.materials.empty()) mesh->SetMaterial(skin.materials.front());
  if (skin.hasAccessory && skin.accessory) skin.accessory->SetActive(true);
}

}  // namespace game
