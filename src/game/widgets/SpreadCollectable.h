#pragma once
// A burst of coin icons around a reward button; each icon scatters, then flies into
// `targetObject` (the coin counter's icon), which pulses as they arrive.

#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class SpreadCollectable : public sky::Component {
 public:
  sky::AssetRef<sky::Prefab> spawnObject;  // the coin icon (carries UICoin)
  sky::Ref<sky::GameObject> targetObject;  // where the icons fly; plays "CollectableScale"
  int spreadRangeX = 200;                  // half-size of the scatter area, canvas units
  int spreadRangeY = 200;
  int speed = 8;        // fly-in rate, drawn on creation
  int spreadSpeed = 2;  // scatter rate, drawn on creation
  float startSize = 1.0f;
  int spawnCount = 9;  // a burst makes spawnCount + 1 icons
  int arrived = 0;     // icons of this burst in the counter so far (each ticks a little higher)

  static void Describe(sky::FieldSet<SpreadCollectable>& f);

  // Draws this burst's rates: every burst moves a little differently.
  void Awake() override;
  // Makes spawnCount + 1 icons at the burst's centre, children of the burst.
  void Spawn();
};

}  // namespace game
