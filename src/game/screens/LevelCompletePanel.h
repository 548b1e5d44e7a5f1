#pragma once
// The level-complete screen: skin progress first, then the coin reward, and the end of the level
// (progress saved, scene reloaded for the next one).

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class LevelCompletePanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> skin;
  sky::Ref<sky::GameObject> gaugeSystem;
  sky::Ref<sky::GameObject> title;

  static void Describe(sky::FieldSet<LevelCompletePanel>& f);

  // After `time` seconds hides the skin progress and shows the coin reward.
  void ShowLevelCollectable(float time);
  sky::Sequence _ShowLevelCollectable(float time);
  // Ends the level: progression saved, scene reloaded.
  void Replay();

  // Reports the won level and starts the screen's widgets.
  void OnEnable() override;
};

}  // namespace game
