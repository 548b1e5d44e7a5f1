/*
 * Follows the needle across the tagged zones and reports each entered zone's multiplier to the
 * parent gauge. The needle's UITrigger2D drives this through enter and exit handlers that live
 * from OnEnable to OnDisable. The last entered zone is kept as an object in multiplier and its
 * number in multiplierValue; Stop uses the object to mark and centre on the chosen zone.
 */
#include "game/rewards/UIWheel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITrigger2D.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/rewards/UITrigger.h"

namespace game {
namespace {

constexpr const char* kZoneTag = "UITrigger";

}  // namespace

void UIWheel::Describe(sky::FieldSet<UIWheel>& f) {
  f.Field("multiplierValue", &UIWheel::multiplierValue).Field("animator", &UIWheel::animator);
}

void UIWheel::OnEnable() {
  sky::UITrigger2D* needle = GetComponent<sky::UITrigger2D>();
  if (!needle) {
    sky::Log::Error(sky::Str("UIWheel on '", gameObject().name,
                             "': the needle has no UITrigger2D; the multiplier never changes"));
    return;
  }
  // Kept so that OnDisable disconnects the tokens from the same trigger they came from.
  trigger_ = needle;
  const sky::Ref<UIWheel> self(this);
  enterToken_ = needle->onEnter().Connect([self](sky::UITrigger2D& other) {
    if (UIWheel* wheel = self.get()) wheel->OnUITriggerEnter(other);
  });
  exitToken_ = needle->onExit().Connect([self](sky::UITrigger2D& other) {
    if (UIWheel* wheel = self.get()) wheel->OnUITriggerExit(other);
  });
}

void UIWheel::OnDisable() {
  if (sky::UITrigger2D* needle = trigger_.get()) {
    needle->onEnter().Disconnect(enterToken_);
    needle->onExit().Disconnect(exitToken_);
  }
  trigger_.reset();
}

void UIWheel::OnUITriggerEnter(sky::UITrigger2D& other) {
  if (!other.gameObject().CompareTag(kZoneTag)) return;
  // At a border the next zone can be entered before the old one is left, so the old label is
  // shrunk here and only one stays enlarged.
  if (sky::GameObject* previous = multiplier.get()) {
    if (UITrigger* zone = previous->GetComponent<UITrigger>()) zone->TextScale(0);
  }
  multiplier = &other.gameObject();
  UITrigger* zone = other.GetComponent<UITrigger>();
  if (!zone) {
    sky::Log::Warning(sky::Str("UIWheel: zone '", other.gameObject().name,
                               "' has no UITrigger; the multiplier stays ", multiplierValue));
  } else {
    multiplierValue = zone->value;
    zone->TextScale(1);
  }
  if (UIGaugeSystem* gauge = gameObject().GetComponentInParent<UIGaugeSystem>()) {
    gauge->ChangeMultiplier(multiplierValue);
  }
}

// Only the label changes; multiplier and multiplierValue stay, so between two zones the last one
// entered still counts.
void UIWheel::OnUITriggerExit(sky::UITrigger2D& other) {
  if (!other.gameObject().CompareTag(kZoneTag)) return;
  if (UITrigger* zone = other.GetComponent<UITrigger>()) zone->TextScale(0);
}

void UIWheel::Stop() {
  // Must come before the move below: a running clip that drives the anchored x would overwrite it.
  if (sky::Animator* swing = animator.get()) swing->SetEnabled(false);
  sky::GameObject* chosen = multiplier.get();
  // No zone entered yet: the needle stays where it stopped and multiplierValue keeps its starting
  // value.
  if (!chosen) return;
  if (UITrigger* zone = chosen->GetComponent<UITrigger>()) zone->Select();
  // Frozen across a border the needle would point at two multipliers; it settles in the middle
  // of the zone it pays (sliding along the wheel only, so it stays over that zone).
  sky::RectTransform* needle = GetComponent<sky::RectTransform>();
  const sky::RectTransform* target = chosen->GetComponent<sky::RectTransform>();
  // With the needle at 118 and the zone at 100, the needle moves to 100. This centres it only
  // while both share the same anchoring and parent space.
  if (needle && target) needle->anchoredPosition.x = target->anchoredPosition.x;
}

}  // namespace game
