#include "game/core/SceneLoader.h"

#include "engine/ui/UIImage.h"

namespace game {

void SceneLoader::Describe(sky::FieldSet<SceneLoader>& f) {
  f.Field("loadingSlider", &SceneLoader::loadingSlider);
}

void SceneLoader::Start() {}

void SceneLoader::Update() {}

}  // namespace game
