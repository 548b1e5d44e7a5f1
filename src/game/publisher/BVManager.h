#pragma once
// The publisher layer's central manager: level reports and the way to its ads and settings
// managers. The reports return at once; the game relies on no result of them. The registered
// instance and its object survive scene loads, so it must sit on a root object of its own.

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

  // The registered manager's ads manager, or null when there is no publisher object.
  static AdsManager* Ads();

  // A level attempt starts (the HUD is shown): one "game_started" analytics event.
  void OnGameStarted(int level);
  // A level attempt ends, won or lost: one "game_finished" analytics event.
  void OnGameFinished(bool levelComplete, int score);

  // Registers the first instance, keeps it across loads, finds the sibling managers.
  void Awake() override;
};

}  // namespace game
