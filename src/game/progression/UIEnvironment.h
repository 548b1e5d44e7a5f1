#pragma once
// The home screen's level bar: the current block of levels as stage markers (the last two are
// the special stages) and pictures of the current and the next environment.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/UIImage.h"

namespace game {

class UIEnvironment : public sky::Component {
 public:
  std::vector<sky::Ref<sky::GameObject>> stages;     // markers, each with a UIStage
  std::vector<sky::Ref<sky::UIImage>> environments;  // 0: current environment, 1: the next
  int stage = 0;                                     // number of markers, taken when shown

  static void Describe(sky::FieldSet<UIEnvironment>& f);

  // Fills the markers for the block of `stage` levels that holds the current level.
  void SetLevel();
  // Picture i shows the environment i places after the one in use (or the one in use).
  void SetEnvironmentImage();

  // Counts the markers and fills the bar 0.2 s later (the environment is chosen by then).
  void OnEnable() override;

 private:
  sky::Sequence RefreshSequence();
};

}  // namespace game
