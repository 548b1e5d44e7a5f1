/*
 * Answers what running the state machine needs to know: whether a condition holds, which index a
 * name has, and which transitions may leave a state. Finish must run again after states or
 * transitions change, since both transition getters read only the index lists it builds.
 */
#include "engine/animation/AnimatorController.h"

namespace sky {

bool AnimatorCondition::Holds(int v) const {
  switch (mode) {
    case ConditionMode::Equals:
      return v == value;
    case ConditionMode::NotEqual:
      return v != value;
    case ConditionMode::Greater:
      return v > value;
    case ConditionMode::Less:
      return v < value;
    case ConditionMode::If:
    case ConditionMode::Trigger:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
  }
  return false;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::Finish() {
  anyState_.clear();
  fromState_.assign(states.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    // A `from` that is neither kAnyState nor a valid index lands in no list: with 3 states, a
    // transition from 3 is never offered.
    if (t.from == kAnyState) {
      anyState_.push_back(static_cast<int>(i));
    } else if (t.from >= 0 && t.from < static_cast<int>(states.size())) {
      fromState_[t.from].push_back(static_cast<int>(i));
    }
  }
  if (defaultState < 0 || defaultState >= static_cast<int>(states.size())) defaultState = 0;
}

const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
  // Also covers a call before Finish, when fromState_ is still empty.
  if (state < 0 || state >= static_cast<int>(fromState_.size())) return none_;
  return fromState_[state];
}

}  // namespace sky
