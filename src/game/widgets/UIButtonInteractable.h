#pragma once
// A button that, when pressed, switches its group of buttons off (so one choice is taken once);
// the group can be switched back or held off for good.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class UIButton;
}

namespace game {

class UIButtonInteractable : public sky::Component {
 public:
  std::vector<sky::Ref<sky::UIButton>> buttons;

  static void Describe(sky::FieldSet<UIButtonInteractable>& f);

  // Sets the interactable flag of every button of the group.
  void ChangeInteractable(bool v);
  // Keeps the group off every frame until the object goes.
  void AlwaysDisableInteractable();
  sky::Sequence AlwaysDisableInteractableSequence();

  // Every click on the own button switches the group off.
  void Start() override;
};

}  // namespace game
