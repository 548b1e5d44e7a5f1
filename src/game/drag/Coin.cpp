/*
 * Pays the player for touching a coin, then plays the pick-up animation and spawns the optional
 * text and particle effects. The coin's own collider doubles as the collected mark: it is enabled
 * until the first paid contact and disabled from then on.
 */
#include "game/drag/Coin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/feedback/TapticManager.h"

namespace game {

namespace {

constexpr float kRemovalDelay = 0.45f;  // the pick-up animation plays this long
constexpr int kCoinValue = 1;

}  // namespace

void Coin::Describe(sky::FieldSet<Coin>& f) {
  f.Field("increaseText", &Coin::increaseText)
      .Field("particle", &Coin::particle)
      .Field("showText", &Coin::showText)
      .Field("showParticle", &Coin::showParticle);
}

// The results are dropped; the calls are made just for the lookup, ahead of the pick-up.
void Coin::Start() {
  if (showText) increaseText.get();
  if (showParticle) particle.get();
}

void Coin::OnTriggerEnter(sky::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  sky::Collider* box = GetComponent<sky::Collider>();
  // Several of the player's colliders may enter in one step: only the first one pays.
  if (!box || !box->enabled()) return;
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;

  // Removal is delayed, so the coin stays usable for the rest of this handler and while its
  // animation plays.
  scene->Destroy(&gameObject(), kRemovalDelay);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->coinManager) gm->coinManager->UpdateCoin(kCoinValue, true, false);
  if (gm && gm->tapticManager) gm->tapticManager->Impact(HapticTypes::MediumImpact, 0.0f, 1);
  if (sky::Animator* animator = gameObject().GetComponentInChildren<sky::Animator>(true)) {
    animator->SetEnabled(true);
    animator->Play("CoinPickUp");
  }
  // Without this, the player could be paid again during the 0.45 s before removal.
  box->SetEnabled(false);
  SpawnAtCoin(showText, increaseText);
  SpawnAtCoin(showParticle, particle);
}

// Relies on the caller having checked the scene. The quaternion is the identity (w comes first),
// so effects ignore the coin's own rotation.
void Coin::SpawnAtCoin(bool show, const sky::AssetRef<sky::Prefab>& effect) {
  if (!show || effect.name.empty()) return;
  const sky::Prefab* prefab = effect.get();
  if (!prefab || !prefab->root()) return;
  gameObject().scene()->Instantiate(*prefab, transform().position(),
                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
