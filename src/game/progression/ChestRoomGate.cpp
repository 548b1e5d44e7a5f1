/*
 * Compares the number of completed levels with `every` and activates the room's object when it is
 * due; the static entry finds the gate through the game manager and treats a missing one as not
 * due.
 */
#include "game/progression/ChestRoomGate.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace game {

void ChestRoomGate::Describe(sky::FieldSet<ChestRoomGate>& f) {
  f.Field("room", &ChestRoomGate::room).Field("every", &ChestRoomGate::every);
}

bool ChestRoomGate::OpenIfDue() {
  GameManager* game = GameManager::Instance();
  LevelManager* levels = game ? game->levelManager.get() : nullptr;
  if (every <= 0 || !levels) return false;
  const int completed = levels->GetLevel() - 1;
  // With every = 5, level 6 means 5 completed: due. Level 1 means 0, rejected separately because 0
  // % 5 is 0 too.
  if (completed <= 0 || completed % every != 0) return false;
  sky::GameObject* screen = room.get();
  if (!screen) {
    sky::Log::Error("ChestRoomGate: no chest room screen in the scene; going on without it");
    return false;
  }
  if (screen->activeSelf()) return true;  // already up: its end reloads the scene
  screen->SetActive(true);
  return true;
}

bool ChestRoomGate::OpenSceneRoomIfDue() {
  GameManager* game = GameManager::Instance();
  ChestRoomGate* gate = game ? game->GetComponent<ChestRoomGate>() : nullptr;
  return gate && gate->OpenIfDue();
}

}  // namespace game
