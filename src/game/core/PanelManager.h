#pragma once
// Switches the screens on and off, each after its own delay; pending switches die with the scene.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/Panels.h"

namespace game {

class PanelManager : public sky::Component {
 public:
  sky::Ref<sky::GameObject> homePanel;
  sky::Ref<sky::GameObject> hudPanel;
  sky::Ref<sky::GameObject> levelCompletePanel;
  sky::Ref<sky::GameObject> gameOverPanel;
  sky::Ref<sky::GameObject> settingsPanel;
  sky::Ref<sky::GameObject> skinUnlockedPanel;
  sky::Ref<sky::GameObject> shopPanel;
  sky::Ref<sky::GameObject> networkPanel;
  sky::Ref<sky::GameObject> ratePanel;

  static void Describe(sky::FieldSet<PanelManager>& f);

  // Shows (`state` true) or hides the screen after `delay` seconds, never sooner than next frame.
  void ChangeState(Panels panel, bool state, float delay);
  sky::Sequence ChangeStateSequence(Panels panel, bool state, float delay);
  // The screen object of `panel`; null for a value outside the enumeration.
  sky::GameObject* FindPanel(Panels panel) const;
  // True on level 3 and every tenth level while the player has not rated ("Rate" is 0).
  static bool RatePromptDue(int level);

  // Level-up return to the home screen and the occasional rating prompt.
  void Awake() override;
};

}  // namespace game
