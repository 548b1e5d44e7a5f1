/*
 * Describe publishes three messages by name, and each is passed straight on to the BossController
 * that Start finds among the parents.
 */
#include "game/boss/BossAnimationEventHandler.h"

#include "engine/core/Log.h"
#include "game/boss/BossController.h"

namespace game {

void BossAnimationEventHandler::Describe(sky::FieldSet<BossAnimationEventHandler>& f) {
  f.Message("PickUp", &BossAnimationEventHandler::PickUp)
      .Message("Throw", &BossAnimationEventHandler::Throw)
      .Message("ChangeMesh", &BossAnimationEventHandler::ChangeMesh);
}

void BossAnimationEventHandler::PickUp() {
  if (bossController) bossController->SetItemToThrowable();
}

void BossAnimationEventHandler::Throw() {
  if (bossController) bossController->Throw();
}

void BossAnimationEventHandler::ChangeMesh() {
  if (bossController) bossController->ChangeMesh();
}

void BossAnimationEventHandler::Start() {
  // The model must already hang under the boss when this runs, as the search is made once; without
  // a controller the messages do nothing.
  bossController = gameObject().GetComponentInParent<BossController>();
  if (!bossController) {
    sky::Log::Error(sky::Str("BossAnimationEventHandler '", gameObject().name,
                             "': no BossController among its parents; its events go nowhere"));
  }
}

}  // namespace game
