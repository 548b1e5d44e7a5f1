#include "game/widgets/UIButtonInteractable.h"

#include "engine/ui/UIButton.h"

namespace game {

void UIButtonInteractable::Describe(sky::FieldSet<UIButtonInteractable>& f) {
  f.Field("buttons", &UIButtonInteractable::buttons);
}

void UIButtonInteractable::ChangeInteractable(bool v) {}

void UIButtonInteractable::AlwaysDisableInteractable() {}

sky::Sequence UIButtonInteractable::_AlwaysDisableInteractable() {
  co_return;
}

void UIButtonInteractable::Start() {}

}  // namespace game
