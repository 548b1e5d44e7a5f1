/*
 * Pits a steady drain against the player's taps on one slider value: a sequence started on enable
 * lowers it at short intervals, and the frame update raises it on a touch.
 */
#include "game/widgets/UIPowerSlider.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISlider.h"

namespace game {
namespace {

constexpr float kStartValue = 0.5f;
constexpr float kDrainStep = 0.003f;
constexpr float kDrainInterval = 0.01f;
constexpr float kTapBoost = 0.05f;

}  // namespace

float UIPowerSlider::GetSliderValue() const {
  const sky::UISlider* bar = slider.get();
  return bar ? bar->value() : 0.0f;
}

void UIPowerSlider::ChangeValue(float d) {
  if (sky::UISlider* bar = slider.get()) bar->SetValue(bar->value() + d);
}

sky::Sequence UIPowerSlider::DrainSequence() {
  // Stops with the object's hiding, like every sequence of the component.
  for (;;) {
    co_await sky::Wait(kDrainInterval);
    // Untouched, the bar goes from 0.5 to empty in 167 steps; one tap of 0.05 makes up for about
    // 17.
    ChangeValue(-kDrainStep);
  }
}

void UIPowerSlider::OnEnable() {
  slider = GetComponent<sky::UISlider>();
  if (!slider) return;
  slider->SetValue(kStartValue);
  StartSequence(DrainSequence());
}

void UIPowerSlider::Update() {
  if (sky::Input::GetTouchDown()) ChangeValue(kTapBoost);
}

}  // namespace game
