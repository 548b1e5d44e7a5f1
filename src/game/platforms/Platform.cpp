#include "game/platforms/Platform.h"

#include "engine/camera/TargetGroup.h"
#include "engine/navigation/OffMeshLink.h"

namespace game {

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

void Platform::SetPlayerData() {}

void Platform::EnableControls() {}

void Platform::DisableControls() {}

void Platform::ReadyToHook() {}

void Platform::ChangeLookTarget() {}

void Platform::CheckPersonLeft() {}

void Platform::AddMemberToGroup(sky::Transform* member, int weight) {}

void Platform::RemoveMemberFromGroup(sky::Transform* member) {}

void Platform::LookChosenEnemy(sky::Transform* transform) {}

void Platform::LookClosestEnemy() {}

sky::Sequence Platform::CheckClosestEnemy() {
  co_return;
}

sky::Transform* Platform::FindNearestEnemy(const glm::vec3& from) const {
  return {};
}

void Platform::SpawnPlayerItem(const glm::vec3& position) {}

void Platform::WaitAndMove(float time) {}

sky::Sequence Platform::_WaitAndMove(float time) {
  co_return;
}

void Platform::SetOffmeshLink() {}

void Platform::SpawnController() {}

void Platform::SetSliderTarget() {}

void Platform::Start() {}

}  // namespace game
