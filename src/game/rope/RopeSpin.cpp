#include "game/rope/RopeSpin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/scene/Scene.h"

namespace game {
namespace {

constexpr glm::vec3 kEffectLift{0.0f, 0.5f, 0.0f};
constexpr float kEffectLifetime = 1.0f;
// A spin takes as long as its puff lives: three cover the spins of three prizes at once.
constexpr int kEffectsWaiting = 3;

}  // namespace

void SpinStep(sky::Transform& t, float degrees) {
  t.SetRotation(glm::angleAxis(glm::radians(degrees), -t.up()) * t.rotation());
}

void SpawnSpinEffect(const sky::AssetRef<sky::Prefab>& effect, const sky::Transform& at) {
  const sky::Prefab* prefab = effect.name.empty() ? nullptr : effect.get();
  sky::Scene* scene = sky::Scene::Current();
  if (!prefab || !prefab->root() || !scene) return;
  sky::GameObject* made = scene->Instantiate(*prefab, at.position() + kEffectLift, at.rotation());
  made->transform().SetLocalScale(glm::vec3(1.0f));
  sky::Destroy(made, kEffectLifetime);
}

void WarmSpinEffect(const sky::AssetRef<sky::Prefab>& effect) {
  if (!effect.name.empty()) sky::WarmPool(effect.get(), kEffectsWaiting);
}

}  // namespace game
