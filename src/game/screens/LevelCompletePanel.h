#pragma once
// The level-complete screen: skin progress first (while a locked skin is left), then the coin
// reward, and the end of the level (progress saved, scene reloaded for the next one).

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace game {

class LevelCompletePanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> skin;         // the skin progress (UISkin)
  sky::Ref<sky::GameObject> gaugeSystem;  // the coin reward (UIGaugeSystem)
  sky::Ref<sky::GameObject> title;

  static void Describe(sky::FieldSet<LevelCompletePanel>& f);

  // After `time` seconds hides the skin progress and shows the coin reward.
  void ShowLevelCollectable(float time);
  sky::Sequence ShowLevelCollectableSequence(float time);
  // Ends the level: skin step and progression saved, scenery moved on after a bonus cadence,
  // scene reloaded. Only the first call of a level counts.
  void Replay();

  // Reports the won level and starts the skin progress or, with every skin owned, the reward.
  void OnEnable() override;

 private:
  bool replayed_ = false;
};

}  // namespace game
