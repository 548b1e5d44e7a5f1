/*
 * Holds a number within a range and mirrors it into an optional fill image and handle. Both
 * setters store a value that has gone through Sanitise and then refresh the visuals; SetValue
 * alone goes on to notify listeners. SetFromScreenX turns a touch position into a value and ends
 * in SetValue.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace sky {

void UISlider::Describe(FieldSet<UISlider>& f) {
  f.Field("minValue", &UISlider::minValue)
      .Field("maxValue", &UISlider::maxValue)
      .Field("wholeNumbers", &UISlider::wholeNumbers)
      .Field("interactable", &UISlider::interactable)
      .Field("value", &UISlider::value_)
      .Field("fill", &UISlider::fill)
      .Field("handle", &UISlider::handle);
}

float UISlider::Sanitise(float v) const {
  // The limits may be given in reverse, but std::clamp needs them ordered: 10 to 0 becomes lo 0,
  // hi 10.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void UISlider::SetValue(float v) {
  v = Sanitise(v);
  if (v == value_) return;
  // Stored and shown before the signal, so listeners read the new value.
  value_ = v;
  ShowValue();
  onValueChanged_.value.Raise(value_);
}

void UISlider::SetValueWithoutNotify(float v) {
  value_ = Sanitise(v);
  ShowValue();
}

float UISlider::normalizedValue() const {
  // The sign is kept for reversed ranges: from 10 to 0, 7.5 gives -2.5 / -10 = 0.25.
  const float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void UISlider::SetFromScreenX(float x) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || rt->screenRect().size.x <= 0) return;
  const UiRect& r = rt->screenRect();
  const float t = std::clamp((x - r.min.x) / r.size.x, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

bool UISlider::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt && rt->laidOut() && rt->interactable();
}

void UISlider::ShowValue() {
  const float t = normalizedValue();
  if (UIImage* image = fill.get()) image->fillAmount = t;
  if (RectTransform* h = handle.get()) {
    h->anchorMin.x = h->anchorMax.x = t;
  }
}

}  // namespace sky
