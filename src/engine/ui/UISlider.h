#pragma once
// A horizontal value control: dragging across its rectangle sets the value from the touch's x.
// An optional fill image shows the value as its fill amount, and an optional handle element is
// anchored at the value's place.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "engine/ui/FreshOnCopy.h"

namespace sky {

class UIImage;
class RectTransform;

class UISlider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<UIImage> fill;
  Ref<RectTransform> handle;

  static void Describe(FieldSet<UISlider>& f);

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); raises onValueChanged when the value changes.
  void SetValue(float v);
  // Sets the value without raising onValueChanged (restoring saved state).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  // The value under screen x for the slider's laid-out rectangle.
  void SetFromScreenX(float x);
  bool IsInteractable() const;
  Signal<float>& onValueChanged() { return onValueChanged_.value; }

  void OnEnable() override { ShowValue(); }

 private:
  float Sanitise(float v) const;
  void ShowValue();

  float value_ = 0.0f;
  FreshOnCopy<Signal<float>> onValueChanged_;
};

}  // namespace sky
