#include "engine/animation/AnimationProperties.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/UISkin.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/rewards/UIRewardedButton.h"
#include "game/rewards/UITrigger.h"
#include "game/rewards/UIWheel.h"
#include "game/screens/LevelCompletePanel.h"
#include "game/screens/SkinUnlockedPanel.h"
#include "game/widgets/SpreadCollectable.h"
#include "game/widgets/UICoin.h"
#include "game/widgets/UICoinCounter.h"
#include "game/widgets/UICollectables.h"
#include "game/widgets/UISpread.h"

namespace game {

// Component types of the level-complete screen, skins, the coin reward and the coin effects, by
// class name.
void RegisterRewardComponents() {
  sky::ComponentRegistry::Register<LevelCompletePanel>("LevelCompletePanel");
  sky::ComponentRegistry::Register<SkinUnlockedPanel>("SkinUnlockedPanel");
  sky::ComponentRegistry::Register<UISkin>("UISkin");
  sky::ComponentRegistry::Register<UIGaugeSystem>("UIGaugeSystem");
  sky::ComponentRegistry::Register<UIWheel>("UIWheel");
  sky::ComponentRegistry::Register<UITrigger>("UITrigger");
  sky::ComponentRegistry::Register<UIRewardedButton>("UIRewardedButton");
  sky::ComponentRegistry::Register<UISpread>("UISpread");
  sky::ComponentRegistry::Register<SpreadCollectable>("SpreadCollectable");
  sky::ComponentRegistry::Register<UICoin>("UICoin");
  sky::ComponentRegistry::Register<UICollectables>("UICollectables");
  sky::ComponentRegistry::Register<UICoinCounter>("UICoinCounter");
  // The wheel's needle slides along the zones: its clip drives the anchored offset.
  sky::AnimationProperties::Register<sky::RectTransform>(
      "RectTransform.anchoredPosition.x",
      [](const sky::RectTransform& rt) { return rt.anchoredPosition.x; },
      [](sky::RectTransform& rt, float x) { rt.anchoredPosition.x = x; });
  sky::AnimationProperties::Register<sky::RectTransform>(
      "RectTransform.anchoredPosition.y",
      [](const sky::RectTransform& rt) { return rt.anchoredPosition.y; },
      [](sky::RectTransform& rt, float y) { rt.anchoredPosition.y = y; });
}

}  // namespace game
