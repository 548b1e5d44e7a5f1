#include "game/platforms/Coin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/feedback/TapticManager.h"

namespace game {

namespace {

constexpr float kRemovalDelay = 0.45f;  // the pick-up animation plays this long
constexpr int kCoinValue = 1;
constexpr float kEffectSeconds = 1.5f;  // the text and burst objects outlive their particles
constexpr int kEffectsWaiting = 4;      // coins picked up within that time; more are cloned

}  // namespace

void Coin::Describe(sky::FieldSet<Coin>& f) {
  f.Field("increaseText", &Coin::increaseText)
      .Field("particle", &Coin::particle)
      .Field("showText", &Coin::showText)
      .Field("showParticle", &Coin::showParticle);
}

void Coin::Start() {
  // Read and copied with the level, so that a pick-up re-arms them.
  if (showText) sky::WarmPool(increaseText.get(), kEffectsWaiting);
  if (showParticle) sky::WarmPool(particle.get(), kEffectsWaiting);
  // The pick-up clip bound now too: the animator stays off until then, and binding in that
  // frame would reach the heap. Nothing moves the model before, so the same values are bound.
  if (sky::Animator* animator = gameObject().GetComponentInChildren<sky::Animator>(true))
    animator->Rebind();
}

void Coin::OnTriggerEnter(sky::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  sky::Collider* box = GetComponent<sky::Collider>();
  // Several of the player's colliders may enter in one step: only the first one pays.
  if (!box || !box->enabled()) return;
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;

  scene->Destroy(&gameObject(), kRemovalDelay);
  GameManager& gm = GameContext::Of(*this).game();
  if (gm.coinManager) gm.coinManager->UpdateCoin(kCoinValue, true, false);
  GameContext::Of(*this).haptics().Impact(HapticTypes::MediumImpact, 0.0f, 1);
  if (sky::Animator* animator = gameObject().GetComponentInChildren<sky::Animator>(true)) {
    animator->SetEnabled(true);
    animator->Play("CoinPickUp");
  }
  box->SetEnabled(false);
  SpawnAtCoin(showText, increaseText);
  SpawnAtCoin(showParticle, particle);
}

void Coin::SpawnAtCoin(bool show, const sky::AssetRef<sky::Prefab>& effect) {
  if (!show || effect.name.empty()) return;
  const sky::Prefab* prefab = effect.get();
  if (!prefab || !prefab->root()) return;
  sky::Scene* scene = gameObject().scene();
  scene->Destroy(scene->Instantiate(*prefab, transform().position(), glm::quat(1, 0, 0, 0)),
                 kEffectSeconds);
}

}  // namespace game
