#include "game/platforms/Platform.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/scene/Scene.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/platforms/LevelEndChest.h"
#include "game/platforms/PlatformSpawner.h"
#include "game/player/Player.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rope/DragController.h"
#include "game/widgets/HintBoard.h"
#include "game/widgets/LevelSlider.h"

namespace game {
namespace {

constexpr float kCameraTick = 0.1f;        // seconds between nearest-enemy weightings
constexpr float kFavouredWeight = 1.0f;    // the enemy the camera looks at
constexpr float kBackgroundWeight = 0.2f;  // everyone else in the group
constexpr float kClearedWait = 0.25f;      // pause between the last defeat and the walk on
constexpr int kLevelReward = 25;
constexpr int kBossLevelReward = 50;
constexpr float kPlayerItemWait = 5.0f;

Hook* HookOf(const sky::Transform* item) {
  return item ? item->gameObject().GetComponent<Hook>() : nullptr;
}

}  // namespace

void Platform::Describe(sky::FieldSet<Platform>& f) {
  f.Field("platformType", &Platform::platformType)
      .Field("nextPlatformPoint", &Platform::nextPlatformPoint)
      .Field("limits", &Platform::limits)
      .Field("controllerPrefab", &Platform::controllerPrefab)
      .Field("playerTarget", &Platform::playerTarget)
      .Field("offMeshLink", &Platform::offMeshLink)
      .Field("endPoint", &Platform::endPoint)
      .Field("LookTargetGroup", &Platform::LookTargetGroup);
}

void Platform::SetPlayerData() {
  Player* p = player ? player.get() : GameContext::Of(*this).player();
  if (!p) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name, "': no player to send here"));
    return;
  }
  player = p;
  p->currentPlatform = this;
  if (!playerTarget) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name,
                               "': no playerTarget; the player stays where it is"));
  }
  p->platform = this;
  sky::VirtualCamera* camera = p->virtualCamera.get();
  if (camera && LookTargetGroup) camera->lookAt = &LookTargetGroup->transform();
  p->MoveToTarget(playerTarget.get(), false);
  // The aim offset suits ordinary platforms only; it stays zero for the rest of the scene.
  if (camera && platformType != PlatformType::Normal) camera->trackedObjectOffset = glm::vec3(0.0f);
}

// A member may remove itself from the list while being switched: walk a copy, kept between
// walks so that switching in play does not allocate (a walk started from inside one copies
// afresh).
template <class F>
void Platform::ForEachControl(F f) {
  std::vector<sky::Ref<IControllable>> nested;
  std::vector<sky::Ref<IControllable>>& members = walkingControls_ ? nested : controlWalk_;
  const bool outer = !walkingControls_;
  walkingControls_ = true;
  members.assign(controllables.begin(), controllables.end());
  for (const auto& member : members) {
    if (IControllable* c = member.get()) f(*c);
  }
  if (outer) walkingControls_ = false;
}

void Platform::EnableControls() {
  // The hint first: a member with nothing left to ask (a tower that falls by itself) takes it back.
  if (HintBoard* hints = HintBoard::Of()) hints->Arrive(*this);
  ForEachControl([](IControllable& c) { c.EnableControl(); });
  if (!clearedBeforeArrival_) return;
  clearedBeforeArrival_ = false;
  CheckPersonLeft();
}

void Platform::DisableControls() {
  ForEachControl([](IControllable& c) { c.DisableControl(); });
  if (HintBoard* hints = HintBoard::Of()) hints->Leave(*this);
}

void Platform::ReadyToHook() {
  Hook* first = platformSpawner ? HookOf(platformSpawner->GetItemByIndex(0)) : nullptr;
  if (first) {
    first->ChangeControllable(true);
    return;
  }
  // A hanging rig's hook waits for its hostage instead.
  if (platformType == PlatformType::HostageHanging &&
      gameObject().GetComponentInChildren<HangingTurbo>()) {
    return;
  }
  // Nothing to swing on: the player would hang about here for ever. The platform's own link
  // still leads to the next platform, so it is walked like an ordinary one.
  sky::Log::Error(sky::Str("Platform '", gameObject().name,
                           "': a hook route with no hook to swing on; the player walks on"));
  CheckPersonLeft();
}

void Platform::ChangeLookTarget() {
  ++lookTargetIndex;
  const int hooks = platformSpawner ? platformSpawner->GetItemsCount() : 0;
  if (lookTargetIndex > hooks - 1) {
    // The hook just ridden (the last of the row, or a hanging rig's) goes dead: touched again
    // from the next platform it would swing the player back into the air.
    if (Hook* ridden = HookOf(player ? player->target.get() : nullptr)) {
      ridden->ChangeControllable(false);
    }
    WaitAndMove(0.0f);
    return;
  }
  Hook* previous = HookOf(platformSpawner->GetItemByIndex(lookTargetIndex - 1));
  Hook* next = HookOf(platformSpawner->GetItemByIndex(lookTargetIndex));
  if (previous) previous->ChangeControllable(false);
  if (next) next->ChangeControllable(true);
  if (!LookTargetGroup) return;
  if (previous && previous->lookTarget) LookTargetGroup->RemoveMember(*previous->lookTarget);
  if (next && next->lookTarget) LookTargetGroup->AddMember(*next->lookTarget, 1.0f, 1.0f);
}

void Platform::CheckPersonLeft() {
  PruneOccupants();
  if (!enemies.empty() || !hostages.empty()) return;
  if (!GameContext::Of(*this).InPlay()) return;
  if (PlayerIsElsewhere()) {
    // Emptied before the player got here (its enemies knocked dead by a body thrown from the
    // platform before): the player must not be sent past the fight it is in. It moves on once
    // it has arrived.
    clearedBeforeArrival_ = true;
    return;
  }
  if (moveOnStarted_) return;
  // A level-end chest on the last platform pays and ends the level itself once roped.
  if (!nextPlatform && HoldsLevelEndChest()) return;
  moveOnStarted_ = true;
  WaitAndMove(kClearedWait);
}

bool Platform::HoldsLevelEndChest() const {
  return std::any_of(controllables.begin(), controllables.end(),
                     [](const auto& member) { return dynamic_cast<LevelEndChest*>(member.get()); });
}

bool Platform::PlayerIsElsewhere() const {
  const Player* p = player ? player.get() : GameContext::Of(*this).player();
  return p && p->currentPlatform && p->currentPlatform.get() != this;
}

void Platform::AddMemberToGroup(sky::Transform* member, int weight) {
  if (!LookTargetGroup || !member) return;
  sky::TargetGroup& group = *LookTargetGroup;
  group.RemoveDestroyed();
  // Someone standing up again replaces a lone look-ahead (or lone enemy) member at once.
  if (weight == 0 && group.members.size() == 1) group.members.clear();
  group.AddMember(*member, static_cast<float>(weight), 1.0f);
}

void Platform::RemoveMemberFromGroup(sky::Transform* member) {
  if (!LookTargetGroup || !member) return;
  sky::TargetGroup& group = *LookTargetGroup;
  group.RemoveMember(*member);
  group.RemoveDestroyed();
  if (!group.members.empty()) return;
  // Nobody left to frame here: look ahead to where the player goes next.
  sky::Transform* ahead = nullptr;
  if (nextPlatform) {
    ahead = &nextPlatform->transform();
  } else if (nextPlatformPoint.size() >= 2) {
    ahead = nextPlatformPoint[1].get();
  }
  if (ahead) group.AddMember(*ahead, 1.0f, 1.0f);
}

void Platform::LookChosenEnemy(sky::Transform* transform) {
  StopSequence(cameraCoroutine);
  ++cameraEpoch_;  // and any weighting whose handle was overwritten
  if (!LookTargetGroup) return;
  for (auto& m : LookTargetGroup->members) {
    m.weight = (transform && m.target.get() == transform) ? kFavouredWeight : kBackgroundWeight;
  }
}

void Platform::LookClosestEnemy() {
  RestartCameraWeighting();
}

sky::Sequence Platform::CheckClosestEnemySequence() {
  // Only the newest weighting runs: enemies start their own and keep just the latest handle, so
  // an older one ends here by itself instead of outvoting a grab.
  const uint32_t epoch = ++cameraEpoch_;
  while (epoch == cameraEpoch_) {
    if (LookTargetGroup) {
      const Player* p = player.get();
      const sky::Transform* nearest = p ? FindNearestEnemy(p->transform().position()) : nullptr;
      for (auto& m : LookTargetGroup->members) {
        m.weight = (nearest && m.target.get() == nearest) ? kFavouredWeight : kBackgroundWeight;
      }
    }
    co_await sky::Wait(kCameraTick);
  }
}

sky::Transform* Platform::FindNearestEnemy(const glm::vec3& from) const {
  sky::Transform* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& e : enemies) {
    sky::GameObject* enemy = e.get();
    if (!enemy) continue;
    const float d = glm::distance(from, enemy->transform().position());
    if (best && d >= bestDistance) continue;  // ties keep the earlier registration
    best = &enemy->transform();
    bestDistance = d;
  }
  return best;
}

void Platform::SpawnPlayerItem(const glm::vec3& position) {
  if (platformType != PlatformType::Boss || !platformSpawner) return;
  platformSpawner->SpawnPlayerItem(position, kPlayerItemWait);
}

void Platform::WaitAndMove(float time) {
  StartSequence(WaitAndMoveSequence(time));
}

sky::Sequence Platform::WaitAndMoveSequence(float time) {
  DisableControls();
  co_await sky::Wait(time);
  // The level ended while waiting (lost to a shot or a fall still on its way): the player
  // neither walks on nor wins it, or wins it twice.
  GameManager& gm = GameContext::Of(*this).game();
  if (gm.gameState == GameState::GameOver || gm.gameState == GameState::Completed) {
    co_return;
  }
  if (Platform* next = nextPlatform.get()) {
    sky::Log::Info("Moving next platform");
    next->SetPlayerData();
    co_return;
  }
  LevelManager* levels = gm.levelManager.get();
  const int reward = (levels && levels->CheckBossLevel()) ? kBossLevelReward : kLevelReward;
  if (gm.coinManager) gm.coinManager->UpdateCoin(reward, true, false);
  sky::Log::Info("No platform to move");
  if (Player* p = player ? player.get() : GameContext::Of(*this).player()) p->Complete();
}

void Platform::SetOffmeshLink() {
  // The platform's own object first, then its descendants depth first.
  sky::OffMeshLink* link = gameObject().GetComponentInChildren<sky::OffMeshLink>(true);
  if (!link) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name, "': no off-mesh link below it"));
    return;
  }
  offMeshLink = link;
  endPoint = link->transform().FirstChild();
  if (!endPoint) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name,
                               "': its off-mesh link object has no child to end incoming links"));
  }
}

void Platform::SpawnController() {
  if (controllerPrefab.name.empty()) return;  // a platform nothing is dragged on
  const sky::Prefab* prefab = controllerPrefab.get();
  if (!prefab || !prefab->root()) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name, "': controllerPrefab '",
                               controllerPrefab.name, "' not found; nothing can be dragged here"));
    return;
  }
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  sky::GameObject* made = scene->Instantiate(*prefab, transform().position(),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  made->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  dragController = made->GetComponent<DragController>();
  if (!dragController) {
    sky::Log::Warning(sky::Str("Platform '", gameObject().name, "': controllerPrefab '",
                               controllerPrefab.name, "' has no DragController"));
    return;
  }
  dragController->SetLimits(limits);
}

void Platform::SetSliderTarget() {
  GameManager& gm = GameContext::Of(*this).game();
  sky::GameObject* hud = gm.panelManager ? gm.panelManager->hudPanel.get() : nullptr;
  sky::Transform* first = hud ? hud->transform().FirstChild() : nullptr;
  LevelSlider* slider = first ? first->gameObject().GetComponent<LevelSlider>() : nullptr;
  if (slider) slider->target = playerTarget;
}

void Platform::Start() {
  // Members join as enemies spawn; room for a crowd, taken with the level.
  constexpr size_t kControlWalk = 32;
  controlWalk_.reserve(kControlWalk);
  player = GameContext::Of(*this).player();
  platformSpawner = GetComponent<PlatformSpawner>();
  SetOffmeshLink();
  SpawnController();
  if (platformType == PlatformType::Finish) SetSliderTarget();
  RestartCameraWeighting();
}

void Platform::RestartCameraWeighting() {
  StopSequence(cameraCoroutine);
  cameraCoroutine = StartSequence(CheckClosestEnemySequence());
}

void Platform::PruneOccupants() {
  std::erase_if(enemies, [](const sky::Ref<sky::GameObject>& e) { return !e; });
  std::erase_if(hostages, [](const sky::Ref<sky::GameObject>& h) { return !h; });
}

}  // namespace game
