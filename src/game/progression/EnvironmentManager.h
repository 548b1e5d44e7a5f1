#pragma once
// The scenery (sky, fog, landscape) as levels advance. Sits on the game manager object. Until the
// environments subsystem exists it keeps the default scenery and answers from the saved flag.

#include "engine/scene/Component.h"
#include "game/core/LevelType.h"

namespace game {

class EnvironmentManager : public sky::Component {
 public:
  int environmentIndex = 0;  // position of the environment in use (enemy outfits follow it)

  // A Boss, Bonus, Pisa or Cat level starts: its own scenery (the default scenery for now).
  void EnableSpecialEnvironment(LevelType type);
  // True once the last environment was reached ("EnvironmentUnlocked" is 1).
  bool CheckEnvironmentsUnlocked();
  // Moves the stored progress ("Environment") on by one, seen from the next scene load; nothing
  // once the last one is reached. The scenery list that bounds it comes with the environments.
  void ChangeEnvironment();
};

}  // namespace game
