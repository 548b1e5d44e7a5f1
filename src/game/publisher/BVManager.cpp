#include "game/publisher/BVManager.h"

namespace game {

sky::Ref<BVManager> BVManager::Instance;

void BVManager::OnGameStarted(int level) {}

void BVManager::OnGameFinished(bool levelComplete, int score) {}

}  // namespace game
