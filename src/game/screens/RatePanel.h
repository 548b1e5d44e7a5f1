#pragma once
// The rating prompt: "RATE" stores that the player accepted (the prompt never comes back) and
// starts the store's review flow; "LATER" just closes it, so it returns on a later level.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
}

namespace game {

class RatePanel : public sky::Component {
 public:
  // The screen's own animator, taken when shown ("state" 1 plays the closing).
  sky::Ref<sky::Animator> animator;

  static void Describe(sky::FieldSet<RatePanel>& f);

  // "Rate" := 1, the review request on the game manager's Review, then Close().
  void Rate();
  // Closing animation, then the screen hides itself a second later.
  void Close();
  sky::Sequence CloseSequence();

  // Takes the animator.
  void OnEnable() override;
};

}  // namespace game
