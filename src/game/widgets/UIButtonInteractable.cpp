#include "game/widgets/UIButtonInteractable.h"

#include "engine/ui/UIButton.h"

namespace game {

void UIButtonInteractable::Describe(sky::FieldSet<UIButtonInteractable>& f) {
  f.Field("buttons", &UIButtonInteractable::buttons);
}

void UIButtonInteractable::ChangeInteractable(bool v) {
  for (const sky::Ref<sky::UIButton>& ref : buttons) {
    if (sky::UIButton* button = ref.get()) button->interactable = v;
  }
}

void UIButtonInteractable::AlwaysDisableInteractable() {
  StartSequence(AlwaysDisableInteractableSequence());
}

sky::Sequence UIButtonInteractable::AlwaysDisableInteractableSequence() {
  // Other widgets may switch the group back on at any time; this holds it off every frame.
  for (;;) {
    ChangeInteractable(false);
    co_await sky::Wait(0.01f);
  }
}

void UIButtonInteractable::Start() {
  sky::UIButton* own = GetComponent<sky::UIButton>();
  if (!own) return;
  // The button lives on this object, so the connection goes with both.
  own->onClick().Connect([self = sky::Ref<UIButtonInteractable>(this)] {
    if (UIButtonInteractable* group = self.get()) group->ChangeInteractable(false);
  });
}

}  // namespace game
