/*
 * Prepares the asset templates in small batches behind a loading bar, then loads the next scene.
 * Start fills the work list and sets loading_, and Update works through it until Progress reaches
 * kReady.
 */
#include "game/core/SceneLoader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIImage.h"

namespace game {
namespace {

constexpr float kReady = 0.9f;

}  // namespace

void SceneLoader::Describe(sky::FieldSet<SceneLoader>& f) {
  f.Field("loadingSlider", &SceneLoader::loadingSlider)
      .Field("nextScene", &SceneLoader::nextScene)
      .Field("prefabsPerFrame", &SceneLoader::prefabsPerFrame);
}

float SceneLoader::FillFor(float progress) {
  if (progress >= kReady) return 1.0f;
  // Stretches 0 to 0.9 over the whole bar: a progress of 0.45 fills half of it.
  return std::max(progress, 0.0f) / kReady;
}

float SceneLoader::Progress() const {
  // Exactly the ready mark once every template is prepared: the rounded product below falls
  // short of it for some counts (3, 6, 9, ...), which would hold the loading screen for good.
  if (prepared_ >= pending_.size()) return kReady;
  return kReady * static_cast<float>(prepared_) / static_cast<float>(pending_.size());
}

void SceneLoader::Start() {
  sky::AssetDatabase& assets = sky::AssetDatabase::Instance();
  if (!assets.HasPrefab(nextScene)) {
    sky::Log::Error(sky::Str("SceneLoader on \"", gameObject().name, "\": nextScene \"", nextScene,
                             "\" is no scene in the assets; staying on the loading screen"));
    // loading_ stays false, so Update keeps returning at once.
    return;
  }
  pending_ = assets.PrefabNames();
  prepared_ = 0;
  loading_ = true;
}

void SceneLoader::Update() {
  if (!loading_) return;
  sky::AssetDatabase& assets = sky::AssetDatabase::Instance();
  // At least one template per frame, since a batch of 0 would never finish.
  const size_t batch = static_cast<size_t>(std::max(prefabsPerFrame, 1));
  for (size_t i = 0; i < batch && prepared_ < pending_.size(); ++i) {
    assets.FindPrefab(pending_[prepared_++]);
  }
  const float progress = Progress();
  if (sky::UIImage* bar = loadingSlider.get()) bar->fillAmount = FillFor(progress);
  if (progress < kReady) return;
  // Cleared before the load so that a further Update cannot request the scene twice.
  loading_ = false;
  sky::LoadScene(nextScene);
}

}  // namespace game
