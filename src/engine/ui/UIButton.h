#pragma once
// A pressable element: a click is a touch that goes down and comes up on the same button while
// it is interactable. The image or text on the same object shows the normal, pressed or disabled
// look as a tint. Clicks raise onClick() and send the listed messages (handlers declared with
// FieldSet::Message) to their target objects, so screens bind their buttons in data.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "engine/ui/FreshOnCopy.h"

namespace sky {

// One data-bound click action: `message` sent to `target` (this object when empty).
struct UiClickBinding {
  Ref<GameObject> target;
  std::string message;
  static void Describe(FieldSet<UiClickBinding>& f) {
    f.Field("target", &UiClickBinding::target).Field("message", &UiClickBinding::message);
  }
};

class UIButton : public Component {
 public:
  bool interactable = true;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  std::vector<UiClickBinding> onClickMessages;

  static void Describe(FieldSet<UIButton>& f);

  Signal<>& onClick() { return onClick_.value; }
  // The flag, the component's enabled state and every group above agree. O(1) after layout.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // What a completed press does: raises onClick, then sends the bound messages.
  void Click();
  // Tints the graphics of this object with the current look. O(components).
  void ApplyLook() const;

 private:
  friend class UISystem;
  FreshOnCopy<Signal<>> onClick_;
  bool pressed_ = false;  // held down and the touch is still over the button
};

}  // namespace sky
