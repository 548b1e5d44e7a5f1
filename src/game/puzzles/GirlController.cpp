/*
 * Shows the girl crying until Happy() is called, then switches her to the happy look and pays the
 * player through two chained sequences. The first replays the coin burst after 0.1 s; the second
 * waits another 0.75 s, credits the coins and puts up a "+10" text.
 */
#include "game/puzzles/GirlController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

constexpr int kReward = 10;
constexpr float kCoinWait = 0.1f;
constexpr float kTextWait = 0.75f;
constexpr float kTextLife = 1.5f;
const glm::vec3 kTextOffset(-0.25f, 0.25f, -1.0f);

void Show(const sky::Ref<sky::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GirlController::Describe(sky::FieldSet<GirlController>& f) {
  f.Field("helpUI", &GirlController::helpUI)
      .Field("emojiCry", &GirlController::emojiCry)
      .Field("emojiHappy", &GirlController::emojiHappy)
      .Field("plusText", &GirlController::plusText)
      .Field("coinParticle", &GirlController::coinParticle)
      .Field("animator", &GirlController::animator)
      .Field("happyFace", &GirlController::happyFace)
      .Field("face", &GirlController::face);
}

void GirlController::Start() {
  Cry();
}

void GirlController::Cry() {
  Show(helpUI, true);
  Show(emojiCry, true);
  Show(emojiHappy, false);
}

// Each call starts another payment, so the caller has to call it once per rescue.
void GirlController::Happy() {
  // The face changes only with both a renderer and a material name; an empty name leaves the old
  // material.
  if (face && !happyFace.empty()) face->material = sky::AssetRef<sky::Material>(happyFace);
  if (animator) animator->SetInteger("state", 1);
  Show(helpUI, false);
  Show(emojiCry, false);
  Show(emojiHappy, true);
  Show(coinParticle, true);
  StartSequence(GiveCoinSequence());
}

sky::Sequence GirlController::GiveCoinSequence() {
  co_await sky::Wait(kCoinWait);
  // Shown again so that its burst plays anew.
  Show(coinParticle, false);
  Show(coinParticle, true);
  StartSequence(ShowCoinTextSequence());
}

sky::Sequence GirlController::ShowCoinTextSequence() {
  co_await sky::Wait(kTextWait);
  GameManager& gm = GameContext::Of(*this).game();
  // Credited ahead of the checks below, so a missing text prefab costs only the label, not the
  // coins.
  if (gm.coinManager) gm.coinManager->UpdateCoin(kReward, true, false);
  sky::Scene* scene = gameObject().scene();
  const sky::Prefab* prefab = plusText.name.empty() ? nullptr : plusText.get();
  if (!scene || !prefab || !prefab->root()) co_return;
  sky::GameObject* text = scene->Instantiate(*prefab, transform().position() + kTextOffset,
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The label is sought on the first child, not on the root; if it is not there, the prefab's own
  // text stays.
  sky::Transform* first = text ? text->transform().FirstChild() : nullptr;
  if (sky::UIText* label = first ? first->gameObject().GetComponent<sky::UIText>() : nullptr)
    label->text = sky::Str("+", kReward);
  // The text goes 1.5 s after it appears, about 0.1 + 0.75 + 1.5 = 2.35 s after Happy().
  if (text) scene->Destroy(text, kTextLife);
}

}  // namespace game
