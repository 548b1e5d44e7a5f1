#pragma once
// The publisher's ads manager, as far as the game's screens call it.

#include <functional>

#include "engine/scene/Component.h"

namespace game {

class AdsManager : public sky::Component {
 public:
  // Shows an interstitial if one may play; `callback` runs when it closes, or at once when none
  // plays. True when one will play. The game always passes delai -1 and force false.
  bool ShowInterstitial(std::function<void()> callback, float delai, bool force);
};

}  // namespace game
