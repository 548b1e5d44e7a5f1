#pragma once
// When the chest room comes up: after every `every`-th completed level, in place of the plain
// reload of the level-complete screen's continue (the progression is saved by then). Sits on
// the game manager object and shows the room's screen object; the room ends with the reload.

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
};

}  // namespace game
