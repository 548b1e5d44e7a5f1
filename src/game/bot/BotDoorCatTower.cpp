#include "game/bot/BotDoorCatTower.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "game/bot/GrabScan.h"

#include "engine/input/Input.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/CatMuscle.h"
#include "game/puzzles/Door.h"
#include "game/puzzles/DoorKey.h"
#include "game/puzzles/GirlController.h"
#include "game/puzzles/Pisa.h"
#include "game/rope/RopeWrapper.h"

namespace game {
namespace {

constexpr float kCatBeside = 1.2f;           // where the cat is let go, from the girl
constexpr float kDragUnitsPerWidth = 60.0f;  // the drag's travel per screen width of finger
constexpr float kStillPixels = 0.5f;         // a screen point that moved less is at rest
constexpr int kStillFrames = 8;

bool OnPlayersPlatform(const Player& player, const Platform* platform) {
  return platform && player.currentPlatform.get() == platform;
}

}  // namespace

BotDoorCatTower::BotDoorCatTower() {
  // Room for a level's keys (each tried once), towers and cats, so that the first scan fits.
  constexpr size_t kScan = 16;
  triedKeys_.reserve(kScan);
  grabs_.reserve(bot::kGrabRoom);
  keys_.reserve(kScan);
  towers_.reserve(kScan);
  cats_.reserve(kScan);
}

bool BotDoorCatTower::Pick(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  return PickKey(player, touch, out) || PickTower(player, touch, out) ||
         PickCat(player, touch, out);
}

void BotDoorCatTower::Tried(const sky::Ref<sky::GameObject>& key) {
  if (key) triedKeys_.push_back(key);
}

bool BotDoorCatTower::PickKey(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  std::erase_if(triedKeys_, [](const sky::Ref<sky::GameObject>& k) { return !k; });
  bot::ScanGrabs(*scene, grabs_, keys_);
  for (int pass = 0; pass < 2; ++pass) {
    float best = std::numeric_limits<float>::max();
    for (DoorKey* key : keys_) {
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

bool BotDoorCatTower::PickTower(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, towers_);
  for (Pisa* tower : towers_) {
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

bool BotDoorCatTower::PickCat(const Player& player, const TouchProbe& touch, EncounterPick* out) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanCats(*scene, grabs_, cats_);
  for (CatController* cat : cats_) {
    // A cat still tumbling or getting up is left alone, as a player waits to see it land.
    if (!cat->Controllable || !cat->muscle || !cat->puppet) continue;
    if (cat->puppet->mode() != sky::PuppetMode::Following) continue;
    if (!OnPlayersPlatform(player, cat->platform.get())) continue;
    const GirlController* girl = cat->girlController.get();
    if (!girl) continue;
    glm::vec2 p;
    sky::GameObject* hit = touch(cat->muscle->position(), &p);
    CatMuscle* part = hit ? hit->GetComponent<CatMuscle>() : nullptr;
    if (!part || hit->GetComponentInParent<CatController>() != cat || !part->ropeWrapper) continue;
    // The cat is small: the touch waits until the camera has come to rest on it.
    const bool still = glm::length(p - lastCatPoint_) < kStillPixels;
    lastCatPoint_ = p;
    catStillFrames_ = still ? catStillFrames_ + 1 : 0;
    if (catStillFrames_ < kStillFrames) return false;
    // The drag carries the cat 60 units sideways per screen width of finger travel: the finger
    // travels what brings it next to the girl, on the cat's side of her.
    const float fromX = cat->transform().localPosition().x;
    const float girlX = girl->transform().localPosition().x;
    const float goalX = girlX + (fromX > girlX ? kCatBeside : -kCatBeside);
    const float w = static_cast<float>(sky::Screen::width());
    out->kind = EncounterKind::Cat;
    out->target = &cat->gameObject();
    out->wrapper = part->ropeWrapper;
    out->point = p;
    out->dropPoint = p + glm::vec2((goalX - fromX) / kDragUnitsPerWidth * w, 0.0f);
    return true;
  }
  return false;
}

}  // namespace game
