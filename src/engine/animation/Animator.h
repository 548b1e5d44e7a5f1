#pragma once
// Plays an AnimatorController on its object: parameters set by game code pick the states, each
// state plays a clip on the object's children, transitions blend between them, and clip events
// call the same-named handler on the object's components (GameObject::SendMessage). Evaluated
// once per frame by the AnimatorSystem, after Update and before LateUpdate; a disabled animator
// is not evaluated and leaves the pose where it was.
//
//   animator->SetInteger("Action", 1);  // idle -> run, by the controller's transitions
//   animator->SetTrigger("Punch");      // stays set until a transition consumes it
//   animator->Play("FadeOut");          // jump to a state, from its start

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;

class Animator : public Component {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1.0f;
  bool unscaledTime = false;  // runs on real time, also while the game is frozen
  // When false, enabling the animator again restarts it in the default state (parameters stay).
  bool keepStateOnDisable = false;

  static void Describe(FieldSet<Animator>& f);

  Animator();
  ~Animator() override;

  // Parameters. Names the controller does not declare (or of another type) are ignored with one
  // warning per name. O(parameters).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Set until a transition that tests it fires (which clears it), or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Jumps to `state` at `normalizedTime` (0 = its start), cancelling any blend.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  // Blends from what plays now to `state` over `duration` seconds.
  void CrossFade(std::string_view state, float duration);
  // Back to the initial state: the bound channels get the values they had when first bound,
  // parameters their defaults, the default state plays from its start. Also picks up children
  // added since (their current values become their defaults).
  void Rebind();
  // Switches the controller; the old one's channels are restored first.
  void SetController(AssetRef<AnimatorController> newController);

  // Advances by `dt` seconds (before `speed`), writes the pose and fires the events passed.
  // Called by the AnimatorSystem; tests may call it directly.
  void Evaluate(float dt);

  // What plays. Names are empty while there is no controller.
  std::string_view currentStateName() const;
  std::string_view nextStateName() const;  // the blend's destination, empty when not blending
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  bool isInTransition() const;
  // Passes through the current state's clip: 1.5 is halfway through the second pass.
  float normalizedTime() const;
  const AnimatorController* runtimeController() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Runtime;
  bool Ready();
  // Binds the controller's clips and sizes the sampling poses to the binding.
  void BindAndFit(Runtime& r);
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void Warn(std::string_view key, const std::string& message) const;

  std::unique_ptr<Runtime> rt_;  // not copied: a prefab copy starts fresh
};

}  // namespace sky
