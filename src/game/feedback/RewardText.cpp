/*
 * Shows a brief "+amount" text in the world and, as a separate call, passes coins to the coin
 * manager. Showing a text changes no balance, so a caller that wants both makes both calls.
 */
#include "game/feedback/RewardText.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"              // Str
#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

constexpr glm::vec3 kTextOffset{-0.25f, 0.25f, 0.0f};
constexpr float kTextLifetime = 1.0f;
// A text lives a second: three cover the chests of one burst paying together.
constexpr int kTextsWaiting = 3;

}  // namespace

// Shows nothing when the asset name is empty, the prefab or its root is missing, or no scene is
// current.
void ShowRewardText(const sky::AssetRef<sky::Prefab>& plusText, const glm::vec3& at, int amount) {
  const sky::Prefab* prefab = plusText.name.empty() ? nullptr : plusText.get();
  sky::Scene* scene = sky::Scene::Current();
  if (!prefab || !prefab->root() || !scene) return;
  sky::GameObject* made =
      scene->Instantiate(*prefab, at + kTextOffset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!made) return;
  if (sky::Transform* first = made->transform().FirstChild()) {
    // The label is looked for under the first child only; without one the text object still
    // appears, with its number unset.
    if (auto* label = first->gameObject().GetComponentInChildren<sky::UIText>(true)) {
      label->text = sky::Str("+", amount);
    }
  }
  sky::Destroy(made, kTextLifetime);
}

void WarmRewardText(const sky::AssetRef<sky::Prefab>& plusText) {
  if (!plusText.name.empty()) sky::WarmPool(plusText.get(), kTextsWaiting);
}

void PayLevelCoins(int amount) {
  // Needs a current scene, through which the game manager is found. Without a coin manager the
  // amount is dropped.
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  if (gm.coinManager) gm.coinManager->UpdateCoin(amount, true, false);
}

}  // namespace game
