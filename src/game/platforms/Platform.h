#pragma once
// One stage of a level: lists who still stands on it, hands control to its touchable things
// while the player is there, aims the camera at the nearest enemy, and sends the player on (or
// completes the level) once nothing is left to defeat or free.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/platforms/PlatformType.h"

namespace sky {
class OffMeshLink;
class TargetGroup;
}  // namespace sky

namespace game {

class DragController;
class Player;
class PlatformSpawner;

class Platform : public sky::Component {
 public:
  PlatformType platformType = PlatformType::Normal;
  std::vector<sky::Ref<sky::Transform>> nextPlatformPoint;
  std::vector<sky::Ref<sky::Transform>> limits;
  sky::AssetRef<sky::Prefab> controllerPrefab;
  std::vector<sky::Ref<sky::GameObject>> enemies;
  std::vector<sky::Ref<sky::GameObject>> hostages;
  std::vector<sky::Ref<IControllable>> controllables;
  sky::Ref<DragController> dragController;
  sky::Ref<Platform> nextPlatform;
  sky::Ref<sky::Transform> playerTarget;
  sky::Ref<sky::OffMeshLink> offMeshLink;
  sky::Ref<sky::Transform> endPoint;
  sky::Ref<sky::TargetGroup> LookTargetGroup;
  sky::Ref<Player> player;
  int lookTargetIndex = 0;
  sky::Ref<PlatformSpawner> platformSpawner;
  sky::SequenceHandle cameraCoroutine;

  static void Describe(sky::FieldSet<Platform>& f);

  // Makes this the player's current platform, points the camera here and starts the walk.
  void SetPlayerData();
  // EnableControl on every member of controllables, in list order (the player has arrived); a
  // platform emptied before the arrival then runs its clear test.
  void EnableControls();
  // DisableControl on every member of controllables, in list order.
  void DisableControls();
  // Makes the first hook of a hook platform touchable.
  void ReadyToHook();
  // Advances to the next hook after a swing landing; past the last one, moves on.
  void ChangeLookTarget();
  // Clear test: no enemy, no hostage and in play starts the move-on after 0.25 s; a platform
  // still ahead of the player waits for the arrival.
  void CheckPersonLeft();
  // Appends `member` (weight 1 or 0, radius 1) to the camera group; weight 0 replaces a lone
  // look-ahead member.
  void AddMemberToGroup(sky::Transform* member, int weight);
  // Removes `member`; an emptied group gets the look-ahead member.
  void RemoveMemberFromGroup(sky::Transform* member);
  // Stops the nearest-enemy weighting and favours `transform` (grabbed enemy, cat, opponent).
  void LookChosenEnemy(sky::Transform* transform);
  // Restarts the nearest-enemy weighting and keeps its handle in cameraCoroutine.
  void LookClosestEnemy();
  // The nearest-enemy weighting itself, every 0.1 s until stopped.
  sky::Sequence CheckClosestEnemySequence();
  // The enemy transform nearest to `from` (earliest in the list on a tie); null when none.
  sky::Transform* FindNearestEnemy(const glm::vec3& from) const;
  // On a boss platform, a new throwable item for the player at `position` after 5 s.
  void SpawnPlayerItem(const glm::vec3& position);
  // Disables the controls, waits `time` seconds, then the next platform or level completion.
  void WaitAndMove(float time);
  // Cleared: the move-on (or the level's end) is under way.
  bool moveOnStarted() const { return moveOnStarted_; }
  sky::Sequence WaitAndMoveSequence(float time);
  // Fetches the outgoing off-mesh link among the descendants and its end point child.
  void SetOffmeshLink();
  // Instantiates the drag controller at local (0, 0, 10) and hands it the limits.
  void SpawnController();
  // Gives the HUD's level progress bar this platform's playerTarget as its goal.
  void SetSliderTarget();

  // Player and spawner lookup, link, drag controller, progress goal, camera weighting.
  void Start() override;

 private:
  // Stops the camera weighting (if it runs) and starts it again.
  void RestartCameraWeighting();
  // True while the player has been sent to another platform (this one is still ahead).
  bool PlayerIsElsewhere() const;
  // A level-end chest is in the control list (opened or not: it ends the level itself).
  bool HoldsLevelEndChest() const;
  // Drops members whose objects are gone, so that a destroyed occupant never blocks the clear.
  void PruneOccupants();
  // Calls `f` on each live member of `controllables`, over a copy of the list.
  template <class F>
  void ForEachControl(F f);

  // A cleared platform moves the player on once: a late occupant leaving again (a boss minion
  // after the boss) must not pay the level reward or complete the level a second time.
  bool moveOnStarted_ = false;
  // Emptied while the player was still on another platform: the clear test runs on arrival.
  bool clearedBeforeArrival_ = false;
  // Bumped by every start of the nearest-enemy weighting and by a grab; a weighting whose start
  // is no longer the latest stops.
  uint32_t cameraEpoch_ = 0;
  std::vector<sky::Ref<IControllable>> controlWalk_;
  bool walkingControls_ = false;
};

}  // namespace game
