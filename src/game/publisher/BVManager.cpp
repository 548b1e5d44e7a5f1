#include "game/publisher/BVManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/SettingManager.h"

namespace game {

sky::Ref<BVManager> BVManager::Instance;

AdsManager* BVManager::Ads() {
  BVManager* manager = Instance.get();
  return manager ? manager->adsManager.get() : nullptr;
}

void BVManager::OnGameStarted(int level) {
  if (const auto& analytics = sky::Services::Current().analytics) {
    analytics->LogEvent("game_started", {{"level", level}});
  }
}

void BVManager::OnGameFinished(bool levelComplete, int score) {
  if (const auto& analytics = sky::Services::Current().analytics) {
    analytics->LogEvent("game_finished",
                        {{"level_complete", levelComplete ? 1 : 0}, {"score", score}});
  }
}

void BVManager::Awake() {
  if (Instance && Instance.get() != this) return;
  Instance = this;
  sky::DontDestroyOnLoad(&gameObject());
  if (!adsManager) adsManager = GetComponent<AdsManager>();
  if (!settingManager) settingManager = GetComponent<SettingManager>();
}

}  // namespace game
