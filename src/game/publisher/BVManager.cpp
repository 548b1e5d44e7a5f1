/*
 * Awake settles which publisher object lives on: the first registers with the context and survives
 * scene loads, a later one marks itself and is destroyed. Start then takes a first network reading
 * and launches a loop that calls the offline guard when the reading differs from the last.
 * Managers arrive through Register, and level reports go straight to the analytics member.
 */
#include "game/publisher/BVManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameContext.h"
#include "game/core/NetworkManager.h"
#include "game/publisher/ABTesting.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/NoInternetManager.h"
#include "game/publisher/SettingManager.h"

namespace game {

// The tests are independent, and a later manager of the same type replaces the earlier reference.
void BVManager::Register(BaseManager& manager) {
  if (auto* m = dynamic_cast<AdsManager*>(&manager)) adsManager = m;
  if (auto* m = dynamic_cast<SettingManager*>(&manager)) settingManager = m;
  if (auto* m = dynamic_cast<NoInternetManager*>(&manager)) noInternetManager = m;
  if (auto* m = dynamic_cast<GdprManager*>(&manager)) gdprManager = m;
  if (auto* m = dynamic_cast<MmpManager*>(&manager)) mmpManager = m;
}

void BVManager::OnGameStarted(int level) {
  if (standIn_) return;
  analyticsManager.StartSession(level);
}

void BVManager::OnGameFinished(bool levelComplete, int score) {
  if (standIn_) return;
  analyticsManager.EndSession(levelComplete, score);
}

std::string BVManager::GetABSample() const {
  return ABTesting::Sample();
}

void BVManager::CheckInternet() {
  if (NoInternetManager* guard = noInternetManager.get()) guard->CheckInternet();
}

void BVManager::WatchNetwork() {
  StartSequence(WatchNetworkSequence());
}

sky::Sequence BVManager::WatchNetworkSequence() {
  for (;;) {
    // Real time: the guard must follow the network while an ad has the game frozen too.
    co_await sky::WaitRealtime(1.0f);
    const bool reachable = NetworkManager::Reachable();
    if (lastReachable_ == reachable) continue;
    lastReachable_ = reachable;
    CheckInternet();
  }
}

void BVManager::Awake() {
  GameContext& context = GameContext::Of(*this);
  BVManager* live = context.registeredPublisher();
  if (live && live != this) {
    // Start and BaseManager::RegisterWithCore read this flag, so the doomed copy starts no watch
    // and takes in no managers.
    duplicate_ = true;
    sky::Destroy(&gameObject());
    return;
  }
  context.Register(*this);
  sky::DontDestroyOnLoad(&gameObject());
}

void BVManager::Start() {
  if (duplicate_) return;
  // Storing the reading before the watch starts matters: an empty optional equals neither true nor
  // false, so the first pass would repeat the check made here.
  lastReachable_ = NetworkManager::Reachable();
  CheckInternet();
  WatchNetwork();
}

}  // namespace game
