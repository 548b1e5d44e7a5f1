#pragma once
// Drops the weapon a ragdoll enemy holds, on its first grab or hit.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class PropSlot;
}

namespace game {

class PropManager : public sky::Component {
 public:
  sky::Ref<sky::PropSlot> propSlot;
  sky::Ref<sky::GameObject> weapon;
  bool dropped = false;

  static void Describe(sky::FieldSet<PropManager>& f);

  // First call only: the hand lets go and the weapon disappears 3 s later.
  void DropProp();
};

}  // namespace game
