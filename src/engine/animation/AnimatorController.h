#pragma once
// The state machine an Animator runs, as shared data: named parameters (integers, flags, triggers),
// states that each play a clip, and transitions between them with conditions on the parameters,
// an optional exit time and a blend duration. "Any state" transitions are tried first, from
// whatever state is playing. Controllers are assets (Assets<AnimatorController>), loaded from
// assets/animation/controllers/*.json.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Assets.h"

namespace sky {

enum class AnimatorParameterType { Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  int defaultValue = 0;  // flags and triggers: 0 or 1
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, If, IfNot, Trigger };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::Equals;
  int value = 0;
  // True when the condition holds for the parameter value `v`.
  bool Holds(int v) const;
};

struct AnimatorState {
  std::string name;
  AssetRef<AnimationClip> clip;  // none: the bound channels return to their defaults
  float speed = 1.0f;
  bool loop = false;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int from = kAnyState;  // a state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state (1 = the end of one pass)
  float duration = 0.0f;  // blend, in seconds of the animator's time
  float offset = 0.0f;    // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in the order they are tried
  int defaultState = 0;

  // Indices, or -1 when there is none of that name. O(count).
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;

  // Rebuilds the per-state transition lists; call after editing `transitions`.
  void Finish();
  // Any-state transitions, then those leaving `state`, each in declaration order.
  const std::vector<int>& AnyStateTransitions() const { return anyState_; }
  const std::vector<int>& TransitionsFrom(int state) const;

 private:
  std::vector<int> anyState_;
  std::vector<std::vector<int>> fromState_;
  std::vector<int> none_;
};

}  // namespace sky
