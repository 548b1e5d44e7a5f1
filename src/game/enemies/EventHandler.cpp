#include "game/enemies/EventHandler.h"

#include "game/enemies/RagdolController.h"
#include "game/enemies/RagdolMovement.h"

namespace game {

void EventHandler::Describe(sky::FieldSet<EventHandler>& f) {
  f.Field("ragdolController", &EventHandler::ragdolController)
      .Field("ragdolMovement", &EventHandler::ragdolMovement)
      .Message("StandUpSupine", &EventHandler::StandUpSupine)
      .Message("StandUpProne", &EventHandler::StandUpProne)
      .Message("Attack", &EventHandler::Attack)
      .Message("Shoot", &EventHandler::Shoot);
}

void EventHandler::StandUpSupine() {}

void EventHandler::StandUpProne() {}

void EventHandler::Attack() {}

void EventHandler::Shoot() {}

}  // namespace game
