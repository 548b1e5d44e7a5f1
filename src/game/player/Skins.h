#pragma once
// The player's gun models, one per gun skin: shows the selected one and starts the rope's hose at
// that gun's muzzle. Follows the shop's selection live through the `skin` channel, so the gun
// changes at once also while the shop is open over the level.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"

namespace sky {
class TubeRenderer;
}

namespace game {

class EventManager;

class Skins : public sky::Component {
 public:
  std::vector<sky::Ref<sky::GameObject>> guns;        // one model per gun skin index
  std::vector<sky::Ref<sky::Transform>> startPoints;  // each gun's muzzle, same order
  sky::Ref<sky::TubeRenderer> hose;
  int skinIndex = 0;

  static void Describe(sky::FieldSet<Skins>& f);

  // Stores `index` and shows that gun; an index outside the list hides every gun and leaves the
  // hose's start where it was. Listener of the `skin` channel.
  void ChangeSkin(int index);
  // The gun model shown now, or -1 when none is (for the run log and tests). O(guns).
  int ShownGun() const;

  // Joins the `skin` channel and shows the stored "GunIndex" (a stored index with no model is
  // reported and gun 0 is shown).
  void Start() override;
  // Leaves the channel.
  void OnDestroy() override;

 private:
  void Select();

  sky::Ref<EventManager> events_;
  sky::SignalToken skinToken_;
};

}  // namespace game
