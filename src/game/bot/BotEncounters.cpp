#include "game/bot/BotEncounters.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/scene/Scene.h"
#include "game/encounters/Door.h"
#include "game/encounters/DoorKey.h"
#include "game/encounters/Pisa.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/player/RopeWrapper.h"

namespace game {
namespace {

bool OnPlayersPlatform(const Player& player, const Platform* platform) {
  return platform && player.currentPlatform.get() == platform;
}

}  // namespace

bool BotEncounters::Pick(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  return PickKey(player, touch, out) || PickTower(player, touch, out) ||
         PickCat(player, touch, out);
}

void BotEncounters::Tried(const sky::Ref<sky::GameObject>& key) {
  if (key) triedKeys_.push_back(key);
}

bool BotEncounters::PickKey(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  std::erase_if(triedKeys_, [](const sky::Ref<sky::GameObject>& k) { return !k; });
  for (int pass = 0; pass < 2; ++pass) {
    float best = std::numeric_limits<float>::max();
    for (DoorKey* key : scene->FindObjectsOfType<DoorKey>()) {
      const Door* door = key->door.get();
      if (!door || !door->Controllable() || !door->InReach() || !key->ropeWrapper) continue;
      if (!OnPlayersPlatform(player, door->platform.get())) continue;
      if (!key->gameObject().activeInHierarchy()) continue;
      const sky::Ref<sky::GameObject> self(&key->gameObject());
      if (std::find(triedKeys_.begin(), triedKeys_.end(), self) != triedKeys_.end()) continue;
      // Left to right along the row, as a player tries them.
      const glm::vec3 aim = key->transform().position();
      const float order = aim.x;
      if (order >= best) continue;
      glm::vec2 p;
      sky::GameObject* hit = touch(aim, &p);
      if (!hit || hit->GetComponentInParent<DoorKey>() != key) continue;
      best = order;
      out->kind = EncounterKind::Key;
      out->target = self;
      out->wrapper = key->ropeWrapper;
      out->point = p;
    }
    if (best != std::numeric_limits<float>::max()) return true;
    // Every key was tried and the door is still shut (one rolled back under the finger): start
    // over, the row again.
    if (triedKeys_.empty()) return false;
    triedKeys_.clear();
  }
  return false;
}

bool BotEncounters::PickTower(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  for (Pisa* tower : scene->FindObjectsOfType<Pisa>()) {
    if (tower->canDamage || !tower->ropeWrapper) continue;
    if (!OnPlayersPlatform(player, tower->platform.get())) continue;
    // The middle of the shaft, where the band winds.
    const glm::vec3 aim = tower->ropeWrapper->transform().position();
    glm::vec2 p;
    sky::GameObject* hit = touch(aim, &p);
    if (!hit || hit->GetComponentInParent<Pisa>() != tower) continue;
    out->kind = EncounterKind::Tower;
    out->target = &tower->gameObject();
    out->wrapper = tower->ropeWrapper;
    out->point = p;
    return true;
  }
  return false;
}

bool BotEncounters::PickCat(const Player&, const TouchProbe&, EncounterPick*) {
  return false;
}

}  // namespace game
