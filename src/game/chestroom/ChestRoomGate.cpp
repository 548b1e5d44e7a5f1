/*
 * Decides whether a completed level leads into the chest room, and brings back a room that was cut
 * short. Both paths only switch the screen object on; the number of keys reaches the panel through
 * the saved pending entry, which is in the store before the screen goes on.
 */
#include "game/chestroom/ChestRoomGate.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "game/chestroom/ChestRoomPanel.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {}  // namespace

void ChestRoomGate::Describe(sky::FieldSet<ChestRoomGate>& f) {
  f.Field("room", &ChestRoomGate::room).Field("every", &ChestRoomGate::every);
}

bool ChestRoomGate::OpenIfDue() {
  GameManager& game = GameContext::Of(*this).game();
  LevelManager* levels = game.levelManager.get();
  if (every <= 0 || !levels) return false;
  // With every = 5, a stored level of 6 gives completed = 5 and opens the room, while 7 gives 6 %
  // 5 = 1 and does not. Level 1 gives 0, which would pass the modulo, hence the separate check.
  const int completed = levels->GetLevel() - 1;
  if (completed <= 0 || completed % every != 0) return false;
  sky::GameObject* screen = room.get();
  if (!screen) {
    sky::Log::Error("ChestRoomGate: no chest room screen in the scene; going on without it");
    return false;
  }
  if (screen->activeSelf()) return true;  // already up: its end reloads the scene
  // A room without its panel could never end, so it is not saved as pending either.
  if (const ChestRoomPanel* panel = screen->GetComponentInChildren<ChestRoomPanel>(true)) {
    SavePending(panel->keyCount);
  }
  screen->SetActive(true);
  return true;
}

void ChestRoomGate::Start() {
  // Tests for presence, not for the count: a room left with 0 keys is still pending and reopens on
  // its offer of more.
  if (!PendingKeys()) return;
  sky::GameObject* screen = room.get();
  if (!screen) {
    sky::Log::Error("ChestRoomGate: a chest room is pending but the scene has none; dropping it");
    ClearPending();
    return;
  }
  sky::Log::Info(sky::Str("ChestRoomGate: the chest room was up when the game stopped; ",
                          "opening it again with ", *PendingKeys(), " key(s)"));
  if (!screen->activeSelf()) screen->SetActive(true);
}

std::optional<int> ChestRoomGate::PendingKeys() {
  if (!save::Has(save::kChestRoomKeys)) return std::nullopt;
  return save::Get(save::kChestRoomKeys, 0);
}

void ChestRoomGate::SavePending(int keysLeft) {
  save::Set(save::kChestRoomKeys, keysLeft);
  sky::Preferences::Save();
}

void ChestRoomGate::ClearPending() {
  save::Delete(save::kChestRoomKeys);
}

bool ChestRoomGate::OpenSceneRoomIfDue() {
  GameManager& game = GameContext::Of(*sky::Scene::Current()).game();
  ChestRoomGate* gate = game.GetComponent<ChestRoomGate>();
  return gate && gate->OpenIfDue();
}

}  // namespace game
