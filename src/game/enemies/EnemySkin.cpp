#include "game/enemies/EnemySkin.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void EnemySkin::SkinData::Describe(sky::FieldSet<SkinData>& f) {
  f.Field("index", &SkinData::index)
      .Field("hasAccessory", &SkinData::hasAccessory)
      .Field("accessory", &SkinData::accessory)
      .Field("materials", &SkinData::materials);
}

void EnemySkin::Describe(sky::FieldSet<EnemySkin>& f) {
  f.Field("skins", &EnemySkin::skins).Field("mesh", &EnemySkin::mesh);
}

void EnemySkin::HideSkin() {}

void EnemySkin::Awake() {}

}  // namespace game
