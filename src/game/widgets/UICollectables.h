#pragma once
// A coin counter showing the saved total. While shown it books every amount announced on the
// coin channel into the total, counts the last coins up one per frame and, when asked, ends the
// level once the count is through.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/signals/Signal.h"

namespace sky {
class UIText;
}

namespace game {

class EventManager;

class UICollectables : public sky::Component {
 public:
  sky::Ref<sky::UIText> totalCoinText;

  static void Describe(sky::FieldSet<UICollectables>& f);

  // The text shows the saved total as a plain number.
  void UpdateCoinText();
  // Handler of the coin channel: starts the paying sequence for `amount`.
  void UpdateCoin(int amount, bool replay);

  // Starts listening (the channel and the coin account's refresh) and shows the total.
  void OnEnable() override;
  // Stops listening: the refresh outlives the scene.
  void OnDisable() override;

 private:
  sky::Sequence UpdateCoinSequence(int amount, bool replay);
  void SetText(int coins);

  sky::Ref<EventManager> events_;
  sky::SignalToken coinToken_;
  sky::SignalToken textToken_;
};

}  // namespace game
