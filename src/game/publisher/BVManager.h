#pragma once
// The publisher layer's central manager: level reports and the way to its ads and settings
// managers. The reports return at once; the game relies on no result of them.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AdsManager;
class SettingManager;

class BVManager : public sky::Component {
 public:
  static sky::Ref<BVManager> Instance;
  sky::Ref<AdsManager> adsManager;
  sky::Ref<SettingManager> settingManager;

  // A level attempt starts (the HUD is shown).
  void OnGameStarted(int level);
  // A level attempt ends, won or lost.
  void OnGameFinished(bool levelComplete, int score);
};

}  // namespace game
