#include "engine/assets/ComponentRegistry.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/Review.h"
#include "game/screens/SettingsPanel.h"
#include "game/widgets/FloatOver.h"
#include "game/widgets/HintBoard.h"
#include "game/widgets/LevelSlider.h"
#include "game/widgets/TipManager.h"
#include "game/widgets/UIButtonInteractable.h"
#include "game/widgets/UIPowerSlider.h"
#include "game/widgets/UITaps.h"

namespace game {

// Component types of the game screens and HUD widgets, by class name.
void RegisterScreenComponents() {
  sky::ComponentRegistry::Register<GameOverPanel>("GameOverPanel");
  sky::ComponentRegistry::Register<HUDPanel>("HUDPanel");
  sky::ComponentRegistry::Register<HomePanel>("HomePanel");
  sky::ComponentRegistry::Register<Review>("Review");
  sky::ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
  sky::ComponentRegistry::Register<RatePanel>("RatePanel");
  sky::ComponentRegistry::Register<HintBoard>("HintBoard");
  sky::ComponentRegistry::Register<RescueNote>("RescueNote");
  sky::ComponentRegistry::Register<LevelSlider>("LevelSlider");
  sky::ComponentRegistry::Register<TipManager>("TipManager");
  sky::ComponentRegistry::Register<FloatOver>("FloatOver");
  sky::ComponentRegistry::Register<UIButtonInteractable>("UIButtonInteractable");
  sky::ComponentRegistry::Register<UIPowerSlider>("UIPowerSlider");
  sky::ComponentRegistry::Register<UITaps>("UITaps");
}

}  // namespace game
