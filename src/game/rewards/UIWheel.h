#pragma once
// The needle of the reward wheel: an animation swings it over the multiplier zones; the zone it
// entered last gives the multiplier, reported to the reward widget above it. Stopping freezes the
// needle, marks that zone as chosen and sets the needle in the middle of it. The needle and the
// zones are siblings, so their anchored offsets share one frame.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"

namespace sky {
class Animator;
class UITrigger2D;
}  // namespace sky

namespace game {

class UIWheel : public sky::Component {
 public:
  float multiplierValue = 2.0f;          // value of the zone entered last
  sky::Ref<sky::Animator> animator;      // the swing; disabled to stop the needle
  sky::Ref<sky::GameObject> multiplier;  // the zone entered last (none at first)

  static void Describe(sky::FieldSet<UIWheel>& f);

  // Another element's rectangle started or stopped overlapping the needle's.
  void OnUITriggerEnter(sky::UITrigger2D& other);
  void OnUITriggerExit(sky::UITrigger2D& other);
  // Freezes the needle; the zone entered last is chosen and the needle moves to its middle.
  void Stop();

  // Listens to the needle's overlaps while shown.
  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::Ref<sky::UITrigger2D> trigger_;
  sky::SignalToken enterToken_, exitToken_;
};

}  // namespace game
