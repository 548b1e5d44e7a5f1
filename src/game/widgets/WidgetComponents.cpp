/*
 * Fills the component registry with the widget types, one call for each, pairing a class known at
 * compile time with a string. It creates no widget itself, so it has to run before a widget is
 * looked up by its name.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/widgets/FloatOver.h"
#include "game/widgets/HintBoard.h"
#include "game/widgets/LevelSlider.h"
#include "game/widgets/SpreadCollectable.h"
#include "game/widgets/TipManager.h"
#include "game/widgets/UIButtonInteractable.h"
#include "game/widgets/UICoin.h"
#include "game/widgets/UICoinCounter.h"
#include "game/widgets/UICollectables.h"
#include "game/widgets/UIPowerSlider.h"
#include "game/widgets/UISpread.h"
#include "game/widgets/UITaps.h"

namespace game {

// The component types whose headers live in widgets/, under their stored names (the strings assets
// and saves use).
void RegisterWidgetComponents() {
  // The string is stored data: when a class is renamed the template argument changes, but the
  // string must stay or existing assets no longer match it.
  sky::ComponentRegistry::Register<UISpread>("UISpread");
  sky::ComponentRegistry::Register<SpreadCollectable>("SpreadCollectable");
  sky::ComponentRegistry::Register<UICoin>("UICoin");
  sky::ComponentRegistry::Register<UICollectables>("UICollectables");
  sky::ComponentRegistry::Register<UICoinCounter>("UICoinCounter");
  sky::ComponentRegistry::Register<HintBoard>("HintBoard");
  // No include above bears this name; the type is declared by one of the other widget headers.
  sky::ComponentRegistry::Register<RescueNote>("RescueNote");
  sky::ComponentRegistry::Register<LevelSlider>("LevelSlider");
  sky::ComponentRegistry::Register<TipManager>("TipManager");
  sky::ComponentRegistry::Register<FloatOver>("FloatOver");
  sky::ComponentRegistry::Register<UIButtonInteractable>("UIButtonInteractable");
  sky::ComponentRegistry::Register<UIPowerSlider>("UIPowerSlider");
  sky::ComponentRegistry::Register<UITaps>("UITaps");
}

}  // namespace game
