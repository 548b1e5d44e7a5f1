#include "engine/animation/AnimationProperties.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/rewards/UIRewardedButton.h"
#include "game/rewards/UITrigger.h"
#include "game/rewards/UIWheel.h"

namespace game {

// The component types whose headers live in rewards/, under their stored names (the strings assets
// and saves use).
void RegisterRewardComponents() {
  sky::ComponentRegistry::Register<UIGaugeSystem>("UIGaugeSystem");
  sky::ComponentRegistry::Register<UIWheel>("UIWheel");
  sky::ComponentRegistry::Register<UITrigger>("UITrigger");
  sky::ComponentRegistry::Register<UIRewardedButton>("UIRewardedButton");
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
