#include "engine/assets/ComponentRegistry.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LevelCompletePanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/Review.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/SkinUnlockedPanel.h"

namespace game {

// The component types whose headers live in screens/, under their stored names (the strings assets
// and saves use).
void RegisterScreenComponents() {
  sky::ComponentRegistry::Register<LevelCompletePanel>("LevelCompletePanel");
  sky::ComponentRegistry::Register<SkinUnlockedPanel>("SkinUnlockedPanel");
  sky::ComponentRegistry::Register<GameOverPanel>("GameOverPanel");
  sky::ComponentRegistry::Register<HUDPanel>("HUDPanel");
  sky::ComponentRegistry::Register<HomePanel>("HomePanel");
  sky::ComponentRegistry::Register<Review>("Review");
  sky::ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
  sky::ComponentRegistry::Register<RatePanel>("RatePanel");
}

}  // namespace game
