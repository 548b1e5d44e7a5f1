/*
 * Binds the names "StandUp" and "Move" to handlers that pass each call straight on to the cat in
 * `catController`; without a cat both do nothing.
 */
#include "game/puzzles/CatEventHandler.h"

#include "game/puzzles/CatController.h"

namespace game {

void CatEventHandler::Describe(sky::FieldSet<CatEventHandler>& f) {
  f.Field("catController", &CatEventHandler::catController)
      .Message("StandUp", &CatEventHandler::StandUp)
      .Message("Move", &CatEventHandler::Move);
}

void CatEventHandler::StandUp() {
  if (CatController* cat = catController.get()) cat->StandUp();
}

void CatEventHandler::Move() {
  if (CatController* cat = catController.get()) cat->Move();
}

}  // namespace game
