#include "game/bot/BotDuel.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/GrabScan.h"
#include "game/duel/GrapplingGun.h"
#include "game/duel/GrapplingHook.h"
#include "game/duel/WeaponController.h"
#include "game/enemies/RagdollController.h"
#include "game/widgets/UIPowerSlider.h"

namespace game {

BotDuel::BotDuel(BotDuelSetup setup) : setup_(setup) {
  // Room for a level's hooks in flight, so that the watch in play allocates nothing.
  constexpr size_t kScan = 16;
  grabs_.reserve(bot::kGrabRoom);
  hooks_.reserve(kScan);
}

bool BotDuel::LeftToDuel(const RagdollController& enemy) {
  if (enemy.enemyType != EnemyType::Gun) return false;
  const WeaponController* weapon = enemy.GetComponent<WeaponController>();
  const GrapplingGun* gun = weapon ? weapon->Gun() : nullptr;
  return gun && gun->hook;
}

bool BotDuel::Step(const BotHands& hands) {
  ++frames_;
  switch (phase_) {
    case Phase::Watch:
      return Watch(hands);
    case Phase::Rope:
      return Rope(hands);
    case Phase::Tug:
      return Tug(hands);
  }
  return false;
}

// A hook on its way in that a touch can reach: the finger goes down on it.
bool BotDuel::Watch(const BotHands& hands) {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, hooks_);
  for (GrapplingHook* hook : hooks_) {
    if (!hook->Controllable() || !hook->grapplingGun) continue;
    glm::vec2 p;
    sky::GameObject* hit = hands.touchPoint(hook->transform().position(), &p);
    if (hit != &hook->gameObject()) continue;
    if (++seenFrames_ < setup_.reactFrames) return false;
    seenFrames_ = 0;
    gun_ = hook->grapplingGun;
    if (hands.tracing) hands.trace(sky::Str("rope the hook at ", p.x, ",", p.y));
    hands.down(p);
    fingerDown_ = true;
    phase_ = Phase::Rope;
    frames_ = 0;
    return true;
  }
  seenFrames_ = 0;
  return false;
}

// The finger stays on the hook until the band is full and the tug of war is on.
bool BotDuel::Rope(const BotHands& hands) {
  GrapplingGun* gun = gun_.get();
  if (gun && gun->pullAndPush) {
    if (hands.tracing) hands.trace(sky::Str("tug of war after ", frames_, " frames"));
    phase_ = Phase::Tug;
    frames_ = 0;
    return true;
  }
  const bool flying = gun && gun->grapplingHook && gun->grapplingHook->Controllable();
  if (flying && frames_ <= setup_.ropeTimeoutFrames) return true;
  hands.trace("the hook got away; letting go");
  hands.up();
  fingerDown_ = false;
  phase_ = Phase::Watch;
  return false;
}

// Taps on the power bar, one every few frames, until the tug of war is decided.
bool BotDuel::Tug(const BotHands& hands) {
  GrapplingGun* gun = gun_.get();
  UIPowerSlider* bar = gun ? gun->PowerSlider() : nullptr;
  const sky::RectTransform* rect =
      bar ? bar->gameObject().GetComponent<sky::RectTransform>() : nullptr;
  if (!gun || !gun->pullAndPush || !rect) {
    if (hands.tracing)
      hands.trace(sky::Str("tug of war over, power ", bar ? bar->GetSliderValue() : 0.0f));
    if (fingerDown_) hands.up();
    fingerDown_ = false;
    phase_ = Phase::Watch;
    return false;
  }
  if (fingerDown_) {
    hands.up();  // the first lift lets go of the roped hook; the rope holds without the finger
    fingerDown_ = false;
  } else if (frames_ % setup_.tapPeriodFrames == 0) {
    hands.down(rect->screenRect().center());
    fingerDown_ = true;
  }
  return true;
}

}  // namespace game
