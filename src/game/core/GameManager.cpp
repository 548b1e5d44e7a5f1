#include "game/core/GameManager.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/feedback/TapticManager.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/FileManager.h"
#include "game/screens/Review.h"

namespace game {

bool GameManager::IsRegistered(const sky::Component& sibling) {
  const GameManager* own = sibling.GetComponent<GameManager>();
  return own == nullptr || own == GameContext::Of(sibling).registeredGame();
}

bool GameManager::CheckState(GameState state) const {
  return gameState == state;
}

void GameManager::SetState(GameState state) {
  if (standIn_) return;
  if (state == GameState::Replay) {
    Replay();
    return;
  }
  gameState = state;
}

void GameManager::Replay() {
  if (standIn_) return;
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return;
  sky::LoadScene(scene->sceneName());
}

void GameManager::Awake() {
  // The app paces frames at 60 per second and the engine's input knows a single touch only, so
  // the frame-rate and multi-touch settings need nothing here.
  GameContext& context = GameContext::Of(*this);
  GameManager* live = context.registeredGame();
  if (live && live != this) {
    sky::Destroy(&gameObject());
    return;
  }
  context.Register(*this);
  panelManager = GetComponent<PanelManager>();
  levelManager = GetComponent<LevelManager>();
  coinManager = GetComponent<CoinManager>();
  tapticManager = GetComponent<TapticManager>();
  fileManager = GetComponent<FileManager>();
  environmentManager = GetComponent<EnvironmentManager>();
  eventManager = GetComponent<EventManager>();
  review = GetComponent<Review>();
  // The panel manager reads the level number next (rating prompt), so damaged progress is
  // repaired before any creation step of the scene sees it.
  if (LevelManager* levels = levelManager.get()) levels->RepairProgress();
}

void GameManager::Start() {
  if (GameContext::Of(*this).registeredGame() != this) return;
  if (PanelManager* panels = panelManager.get()) panels->ChangeState(Panels::HomePanel, true, 0.0f);
}

void GameManager::Update() {
  if (sky::Input::GetKeyDown(sky::kKeySpace)) Replay();
}

}  // namespace game
