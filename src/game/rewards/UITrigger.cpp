/*
 * Plays a wheel zone's label animation: TextScale and Select both go through SetState, which looks
 * the animator up if needed and does nothing without one.
 */
#include "game/rewards/UITrigger.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

namespace game {

void UITrigger::Describe(sky::FieldSet<UITrigger>& f) {
  f.Field("value", &UITrigger::value);
}

void UITrigger::Start() {
  animator_ = gameObject().GetComponentInParent<sky::Animator>();
}

void UITrigger::TextScale(int v) {
  SetState(v);
}

void UITrigger::Select() {
  SetState(2);
}

void UITrigger::SetState(int v) {
  // The needle may cross before the zone's first frame.
  if (!animator_) animator_ = gameObject().GetComponentInParent<sky::Animator>();
  sky::Animator* label = animator_.get();
  if (!label) return;
  // Comes before the state is set, so the new state applies to the restarted animator.
  label->Rebind();
  label->SetInteger("state", v);
}

}  // namespace game
