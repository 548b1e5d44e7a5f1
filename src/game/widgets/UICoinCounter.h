#pragma once
// A coin counter that only shows the saved total (the home screen's): it follows every change
// of the coin account and pays nothing, unlike the level-complete screen's UICollectables.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"

namespace sky {
class UIText;
}

namespace game {

class UICoinCounter : public sky::Component {
 public:
  sky::Ref<sky::UIText> totalCoinText;

  static void Describe(sky::FieldSet<UICoinCounter>& f);

  // Shows the total and follows the coin account's refresh while shown.
  void OnEnable() override;
  // The refresh outlives the scene: stop listening.
  void OnDisable() override;

 private:
  void ShowTotal();

  sky::SignalToken textToken_;
};

}  // namespace game
