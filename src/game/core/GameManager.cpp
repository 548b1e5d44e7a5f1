#include "game/core/GameManager.h"

namespace game {

sky::Ref<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
  return {};
}

bool GameManager::CheckState(GameState state) const {
  return {};
}

void GameManager::SetState(GameState state) {}

void GameManager::Replay() {}

void GameManager::Awake() {}

void GameManager::Start() {}

void GameManager::Update() {}

}  // namespace game
