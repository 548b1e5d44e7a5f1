/*
 * Sets up one randomly drawn hostage under the turbo and holds the swing hook back until that
 * hostage is saved. Start picks a template, a position and a stand, spawns the hostage under the
 * platform and gives it links to this rig and the turbo. Hostage::Happy later follows the rig link
 * back to HostageSaved, which switches the hook on.
 */
#include "game/rescue/HangingTurbo.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "game/platforms/Platform.h"
#include "game/rescue/Hook.h"
#include "game/rescue/Hostage.h"

namespace game {
namespace {

// The result is used as an index into a list of `count` entries, so the caller must rule out an
// empty list first, as Start does.
int Draw(size_t count) {
  return sky::Random::Range(0, static_cast<int>(count));
}

}  // namespace

void HangingTurbo::Describe(sky::FieldSet<HangingTurbo>& f) {
  f.Field("hostages", &HangingTurbo::hostages)
      .Field("stands", &HangingTurbo::stands)
      .Field("spawnPositions", &HangingTurbo::spawnPositions)
      .Field("hook", &HangingTurbo::hook)
      .Field("turbo", &HangingTurbo::turbo)
      .Field("animator", &HangingTurbo::animator);
}

void HangingTurbo::Start() {
  platform = gameObject().GetComponentInParent<Platform>();
  if (hostages.empty() || spawnPositions.empty() || stands.empty()) {
    sky::Log::Error(sky::Str("HangingTurbo '", gameObject().name,
                             "': needs hostages, spawnPositions and stands; no hostage hangs here "
                             "and the hook is free at once"));
    // With no hostage to report a rescue, HostageSaved would not be called from one, so the hook
    // is switched on here to keep the way on open.
    if (hook) {
      if (Hook* h = hook->GetComponent<Hook>()) h->ChangeControllable(true);
    }
    return;
  }
  const int type = Draw(hostages.size());
  const int at = Draw(spawnPositions.size());
  const int stand = Draw(stands.size());
  // With three stands and a draw of 1, stands 0 and 2 are switched off and stand 1 is switched on.
  // Null entries are skipped.
  for (size_t i = 0; i < stands.size(); ++i) {
    if (stands[i]) stands[i]->SetActive(static_cast<int>(i) == stand);
  }
  sky::Transform* spawn = spawnPositions[at].get();
  if (!spawn) return;
  if (turbo) {
    glm::vec3 p = turbo->transform().position();
    // Just x is taken from the spawn point, so the turbo keeps its own height and depth: a turbo
    // at (0, 8, 5) and a spawn x of 2 give (2, 8, 5).
    p.x = spawn->position().x;
    turbo->transform().SetPosition(p);
  }
  const sky::Prefab* prefab = hostages[type].get();
  sky::Scene* scene = gameObject().scene();
  if (!prefab || !prefab->root() || !scene) {
    sky::Log::Error(sky::Str("HangingTurbo '", gameObject().name, "': hostage template '",
                             hostages[type].name, "' not found"));
    return;
  }
  const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
  // Spawning below the platform lets the hostage's body find it through its parents. Without a
  // platform the hostage becomes a sibling of the rig.
  sky::Transform* under = platform ? &platform->transform() : transform().parent();
  sky::GameObject* made = scene->Instantiate(*prefab, spawn->position(), facing, under);
  spawned_ = made;
  Hostage* hostage = made->GetComponent<Hostage>();
  if (!hostage) return;
  // Hostage::Start reads the type to choose between the tied and the hanging setup, so it must be
  // set before that runs.
  hostage->hostageType = HostageType::Hang;
  hostage->SetParent(&transform());
  hostage->SetTurbo(turbo ? &turbo->transform() : nullptr);
  if (platform) platform->AddMemberToGroup(&made->transform(), 1);
}

void HangingTurbo::HostageSaved() {
  // The count rises on each call, but the old value is tested: the first call sees 0 and goes on,
  // the second sees 1 and returns.
  if (hostageSavedCount++ > 0) return;
  if (animator) animator->SetInteger("state", 1);
  if (!hook) return;
  if (platform) platform->AddMemberToGroup(&hook->transform(), 0);
  if (Hook* h = hook->GetComponent<Hook>()) h->ChangeControllable(true);
}

}  // namespace game
