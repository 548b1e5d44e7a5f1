#include "engine/assets/ComponentRegistry.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/screens/LevelCompletePanel.h"

namespace game {

// Component types of the level-complete screen, skins and the coin reward, by class name.
void RegisterRewardComponents() {
  sky::ComponentRegistry::Register<LevelCompletePanel>("LevelCompletePanel");
  sky::ComponentRegistry::Register<UIGaugeSystem>("UIGaugeSystem");
}

}  // namespace game
