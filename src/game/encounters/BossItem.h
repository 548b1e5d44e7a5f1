#pragma once
// A throwable thing of the boss platform: fetched and thrown by the boss, or one of the player's
// own items thrown back at the boss's head. The flight and catching arrive with the boss fight;
// the spawner already hands each item its target and owner.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class BossItem : public sky::Component {
 public:
  sky::Ref<sky::Transform> hitTarget;  // the boss's head
  bool HasThrown = false;
  bool Controllable = false;
  bool belongsToPlayer = false;

  static void Describe(sky::FieldSet<BossItem>& f);

  void SetHitTarget(sky::Transform* target) { hitTarget = target; }
  bool BelongsToPlayer() const { return belongsToPlayer; }
  void SetBelongsToPlayer(bool value) { belongsToPlayer = value; }
};

}  // namespace game
