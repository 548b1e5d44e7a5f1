#pragma once
// When the chest room comes up: after every `every`-th completed level, in place of the plain
// reload of the level-complete screen's continue (the progression is saved by then). Sits on
// the game manager object and shows the room's screen object; the room ends with the reload.
// The room is saved as pending (with its keys left, "ChestRoomKeys") in the same write as the
// level it follows, so a game killed while it is up offers it again at the next start.

#include <optional>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class ChestRoomGate : public sky::Component {
 public:
  sky::Ref<sky::GameObject> room;  // the chest room's screen object (hidden at first)
  int every = 5;                   // completed levels between two rooms; 0 or less: never

  static void Describe(sky::FieldSet<ChestRoomGate>& f);

  // Shows the room when the level just completed (one below the stored "Level") is due; true
  // when the room took over the reload.
  bool OpenIfDue();
  // The scene's gate's OpenIfDue; false when the scene has none.
  static bool OpenSceneRoomIfDue();
  // A room left pending by the last run opens before the home screen is used.
  void Start() override;

  // The keys left in the pending room; nullopt when no room is pending (stores from before the
  // key existed load as none).
  static std::optional<int> PendingKeys();
  // Saves the room as pending with `keysLeft`, written to disk now (not with the frame batch).
  static void SavePending(int keysLeft);
  // The room ended: nothing pending.
  static void ClearPending();
};

}  // namespace game
