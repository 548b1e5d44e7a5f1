/*
 * Activates the model variant that matches the current environment when the weapon starts. On
 * FixScale, a delayed sequence detaches the weapon from its parent and resets its scale.
 */
#include "game/player/Weapon.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/progression/EnvironmentManager.h"

namespace game {

namespace {

constexpr float kDropDelay = 0.1f;  // the hand lets go first

}  // namespace

void Weapon::Describe(sky::FieldSet<Weapon>& f) {
  f.Field("meshRoot", &Weapon::meshRoot).Field("meshes", &Weapon::meshes);
}

void Weapon::FixScale() {
  StartSequence(_FixScale());
}

sky::Sequence Weapon::_FixScale() {
  co_await sky::Wait(kDropDelay);
  // Detaching comes before the scale reset: local scale is relative to the parent, so only without
  // one does 1 mean true size.
  transform().SetParent(nullptr, true);
  transform().SetLocalScale(glm::vec3(1.0f));
  if (meshRoot) meshRoot->SetLocalScale(glm::vec3(1.0f));
}

void Weapon::Start() {
  if (meshes.empty()) return;
  const GameManager* gm = GameManager::Instance();
  const EnvironmentManager* environments = gm ? gm->environmentManager.get() : nullptr;
  // Without an environment manager the first variant is used.
  const int index = environments ? environments->environmentIndex : 0;
  if (index < 0 || index >= static_cast<int>(meshes.size())) {
    sky::Log::Error(sky::Str("Weapon '", gameObject().name, "': environment ", index,
                             " has no model variant (meshes has ", meshes.size(), ")"));
    return;
  }
  // Start only switches a variant on, so the others must already be inactive for a single model to
  // show.
  if (meshes[static_cast<size_t>(index)]) meshes[static_cast<size_t>(index)]->SetActive(true);
}

}  // namespace game
