#pragma once
// The power bar of the gun duel: it drains by itself while shown and every tap pushes it up; the
// duel reads the value. The slider on the same object keeps the value within its range.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class UISlider;
}

namespace game {

class UIPowerSlider : public sky::Component {
 public:
  // The slider on the same object, taken when shown.
  sky::Ref<sky::UISlider> slider;

  // The slider's value; 0 without a slider.
  float GetSliderValue() const;
  // Adds `d` to the value (clamped by the slider).
  void ChangeValue(float d);
  // 0.003 off the value every 0.01 s (once a frame at 60 frames per second), while shown.
  sky::Sequence DrainSequence();

  // Takes the slider, starts it at 0.5 and starts draining.
  void OnEnable() override;
  // A touch that went down this frame adds 0.05.
  void Update() override;
};

}  // namespace game
