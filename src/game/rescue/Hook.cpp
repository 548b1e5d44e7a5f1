/*
 * Offers a rope target that carries the player over once the band is complete. The controllable
 * flag gates the touches, and ChangeControllable keeps the animator, tip and hint board in step
 * with it. A grab hides the tip, and the release either starts the ride through MoveToTarget or
 * brings the tip back.
 */
#include "game/rescue/Hook.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"
#include "game/widgets/HintBoard.h"

namespace game {

void Hook::Describe(sky::FieldSet<Hook>& f) {
  f.Field("ropeWrapper", &Hook::ropeWrapper)
      .Field("lookTarget", &Hook::lookTarget)
      .Field("mesh", &Hook::mesh)
      .Field("offMeshLink", &Hook::offMeshLink)
      .Field("controllable", &Hook::controllable)
      .Field("animator", &Hook::animator)
      .Field("tip", &Hook::tip);
}

// May run before Start has fetched the player, for instance from a rig's own Start, so the player
// is then looked up through the game context. Switching off marks the hint done wherever the
// player is, while switching on shows it under the condition below.
void Hook::ChangeControllable(bool value) {
  controllable = value;
  if (animator) animator->SetBool("state", value);
  if (tip) tip->SetActive(value);
  HintBoard* hints = HintBoard::Of();
  if (!hints) return;
  if (!value) {
    hints->Done(Hint::SwingHook);
    return;
  }
  // Said only to a player sent to this hook's platform (a broken rig frees its hook at start).
  const Player* p = player ? player.get() : GameContext::Of(*this).player();
  const Platform* here = gameObject().GetComponentInParent<Platform>();
  if (p && here && p->currentPlatform.get() == here) hints->Show(Hint::SwingHook);
}

void Hook::ChangeRotation(bool change) {
  // False leaves the model's rotation alone; it does not turn it back. The rotation set below is
  // absolute, so calling this twice does not undo the turn.
  if (!change || !mesh) return;
  mesh->SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Hook::MoveToTarget() {
  if (player) player->MoveToTarget(&transform(), true);
}

void Hook::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::Keep});
}

void Hook::Start() {
  player = GameContext::Of(*this).player();
  // Reads the current flag instead of assuming false, so a ChangeControllable call made before
  // Start keeps its effect on the tip.
  if (tip) tip->SetActive(controllable);
}

bool Hook::RopeTouchable(RopeTouch) {
  return GameContext::Of(*this).InPlay() && controllable && player;
}

RopeWrapper* Hook::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim Hook::Aim() {
  // Without a band the rope aims at the hook itself.
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : &transform(), &transform()};
}

void Hook::OnGrabbed() {
  if (tip) tip->SetActive(false);
}

void Hook::OnReleased(bool fullyWrapped) {
  // A complete wrap leaves the tip hidden for the ride. Neither outcome changes controllable,
  // which stays with the platform or rig.
  if (fullyWrapped) {
    if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::SwingHook);
    MoveToTarget();
    return;
  }
  if (tip) tip->SetActive(true);
}

}  // namespace game
