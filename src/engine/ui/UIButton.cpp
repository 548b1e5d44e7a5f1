/*
 * Decides whether a button can be used, carries out its click and colours its graphics. The look
 * depends on layout results and the pressed_ flag, so ApplyLook has to run again after either
 * changes.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace sky {

void UIButton::Describe(FieldSet<UIButton>& f) {
  f.Field("interactable", &UIButton::interactable)
      .Field("normalColor", &UIButton::normalColor)
      .Field("pressedColor", &UIButton::pressedColor)
      .Field("disabledColor", &UIButton::disabledColor)
      .Field("onClick", &UIButton::onClickMessages);
}

bool UIButton::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt && rt->laidOut() && rt->interactable();
}

void UIButton::Click() {
  // Listeners in code run before the messages bound in data.
  onClick_.value.Raise();
  for (const UiClickBinding& b : onClickMessages) {
    GameObject* target = b.target ? b.target.get() : &gameObject();
    if (!target) continue;  // the bound object was destroyed
    if (!target->SendMessage(b.message)) {
      Log::Warning(Str("button '", gameObject().name, "': no component of '", target->name,
                       "' handles the click message '", b.message, "'"));
    }
  }
}

void UIButton::ApplyLook() const {
  // Interactability is tested first, so a held button that becomes disabled shows the disabled
  // colour. An element not yet laid out counts as disabled too.
  const glm::vec4 look = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  for (const auto& c : gameObject().components()) {
    if (auto* g = dynamic_cast<UIGraphic*>(c.get())) g->tint = look;
  }
}

}  // namespace sky
