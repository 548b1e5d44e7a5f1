#pragma once
// Tap hints that light up one at a time in random order: each pass shows every hint once. The
// shuffle stops for good once the widget is hidden (the duel that needs it is over by then).

#include <cstdint>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class UITaps : public sky::Component {
 public:
  std::vector<sky::Ref<sky::GameObject>> tips;

  static void Describe(sky::FieldSet<UITaps>& f);

  // One random hint from the pass for 0.5 s, then the next; a new pass once all were shown.
  sky::Sequence ShuffleSequence();

  // Starts the first pass.
  void Start() override;
  // Stops the shuffle; it is not started again in this scene.
  void OnDisable() override;

 private:
  // The hint of `tips` that is `pick`-th among those not shown yet in this pass, in list order.
  int Unshown(int pick) const;

  sky::SequenceHandle shuffle_;
  // One bit per hint of `tips` shown in this pass: a pass needs no list of its own, so the
  // widget starts in play without copying one. Hints past the 64th are never shown.
  std::uint64_t shown_ = 0;
  int left_ = 0;  // hints not shown yet in this pass
};

}  // namespace game
