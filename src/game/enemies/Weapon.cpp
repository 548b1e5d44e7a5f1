#include "game/enemies/Weapon.h"

#include <algorithm>

#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/EnvironmentManager.h"

namespace game {

namespace {

constexpr float kDropDelay = 0.1f;  // the hand lets go first

}  // namespace

void Weapon::Describe(sky::FieldSet<Weapon>& f) {
  f.Field("meshRoot", &Weapon::meshRoot).Field("meshes", &Weapon::meshes);
}

void Weapon::FixScale() {
  StartSequence(FixScaleSequence());
}

sky::Sequence Weapon::FixScaleSequence() {
  co_await sky::Wait(kDropDelay);
  transform().SetParent(nullptr, true);
  transform().SetLocalScale(glm::vec3(1.0f));
  if (meshRoot) meshRoot->SetLocalScale(glm::vec3(1.0f));
}

void Weapon::Start() {
  if (meshes.empty()) return;
  // The environment on screen (it may be drawn at random once all are reached); without an
  // environment manager, the stored one. Past the last variant (variants come with the
  // sceneries) the last one shows.
  const GameManager& gm = GameContext::Of(*this).game();
  const EnvironmentManager* environments = gm.environmentManager.get();
  const int environment =
      environments ? environments->environmentIndex : save::Get(save::kEnvironment, 0);
  const int last = static_cast<int>(meshes.size()) - 1;
  const int index = std::clamp(environment, 0, last);
  if (sky::GameObject* variant = meshes[static_cast<size_t>(index)].get()) variant->SetActive(true);
}

}  // namespace game
