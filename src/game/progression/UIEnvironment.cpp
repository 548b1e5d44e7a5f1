/*
 * Turns the current level number into the state of the level bar. Enabling the component counts
 * the markers, then a delayed sequence sets the markers first and the environment pictures second.
 * Both steps look up the game's managers when they run, and skip references that are not set.
 */
#include "game/progression/UIEnvironment.h"

#include "engine/scene/Transform.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/UIStage.h"

namespace game {
namespace {

// How much the current level's marker grows.
constexpr float kActiveScale = 1.25f;

// A level manager that is present decides; without one the level comes from the save store.
int CurrentLevel(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (game.levelManager) return game.levelManager->GetLevel();
  return save::Get(save::kLevel, 1);
}

}  // namespace

void UIEnvironment::Describe(sky::FieldSet<UIEnvironment>& f) {
  f.Field("stages", &UIEnvironment::stages).Field("environments", &UIEnvironment::environments);
}

void UIEnvironment::OnEnable() {
  stage = static_cast<int>(stages.size());
  StartSequence(RefreshSequence());
}

sky::Sequence UIEnvironment::RefreshSequence() {
  co_await sky::Wait(0.2f);
  SetLevel();
  SetEnvironmentImage();
}

void UIEnvironment::SetLevel() {
  // Zero until OnEnable has counted the markers; the return also keeps the remainder and division
  // below from dividing by zero.
  const int s = stage;
  if (s <= 0) return;
  const int level = CurrentLevel(*this);
  // With 5 markers, level 7 gives p 2 and base 5, so the bar reads 6 to 10 with the second active.
  // Level 10 leaves remainder 0, which would open the next block; it becomes p 5 with base 5
  // instead.
  int p = level % s;
  int base = s * (level / s);
  if (p == 0) {
    p = s;
    base = s * ((level - 1) / s);
  }
  for (int i = 1; i <= static_cast<int>(stages.size()); ++i) {
    sky::GameObject* marker = stages[static_cast<size_t>(i - 1)].get();
    if (!marker) continue;
    if (i == p) marker->transform().SetLocalScale(glm::vec3(kActiveScale));
    UIStage* ui = marker->GetComponent<UIStage>();
    if (!ui) continue;
    const bool special = i == s - 1 || i == s;
    ui->SetLevel(base + i, i < p, i == p,
                 special ? UIStage::StageType::Special : UIStage::StageType::Normal);
  }
}

void UIEnvironment::SetEnvironmentImage() {
  GameManager& game = GameContext::Of(*this).game();
  const EnvironmentManager* manager = game.environmentManager.get();
  if (!manager) return;
  for (size_t i = 0; i < environments.size(); ++i) {
    const EnvironmentManager::Environment* environment =
        manager->GetEnvironment(static_cast<int>(i));
    sky::UIImage* picture = environments[i].get();
    // Without an image to show, the picture keeps its sprite and alpha.
    if (!picture || !environment || !environment->image) continue;
    picture->sprite = environment->image;
    picture->color.a = 1.0f;
  }
}

}  // namespace game
