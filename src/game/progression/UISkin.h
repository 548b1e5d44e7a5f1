#pragma once
// The skin progress on the level-complete screen: the picture of the next locked gun skin fills
// one step of the percentage list per completed level, 30 points a second. At 100 % the
// skin-unlocked screen hands the skin out.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace sky {
class UIImage;
class UIText;
}  // namespace sky

namespace game {

class UISkin : public sky::Component {
 public:
  // Step boundaries from the empty picture to 100; strictly rising, ending at exactly 100.
  std::vector<float> percent{0.0f, 25.0f, 50.0f, 75.0f, 100.0f};
  sky::Ref<sky::UIText> percentText;
  float currentPercent = 0.0f;
  float targetPercent = 0.0f;
  sky::Ref<sky::UIImage> bgImage;    // the skin picture, darkened
  sky::Ref<sky::UIImage> maskImage;  // the same picture as a fill over it

  static void Describe(sky::FieldSet<UISkin>& f);

  // Picks this level's step from the stored "PercentIndex" (clamped into the list).
  void ChangePercent();
  // Fill amount and "NN%" text for currentPercent.
  void SetPercent();

  // Shows the next skin's picture and starts the step.
  void OnEnable() override;
  // Fills towards the step's end.
  void Update() override;

 private:
  sky::Sequence FadeSequence();
  sky::Sequence HandOutSequence();
  void CheckPercentList();
  void Finished();
};

}  // namespace game
