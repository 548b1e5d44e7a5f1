#pragma once
// Haptic patterns through the platform's haptics service, only on supported devices and with the
// player's vibration setting on. Sits on the game manager object; reached through
// GameContext::Of(scene).haptics().

#include "engine/scene/Component.h"
#include "engine/services/Haptics.h"
#include "game/feedback/HapticTypes.h"

namespace game {

class TapticManager : public sky::Component {
 public:
  // Plays `type` `count` times, `delay` seconds apart.
  void Impact(HapticTypes type, float delay, int count);
  sky::Sequence ImpactSequence(HapticTypes type, float delay, int count);
  // One pulse of `type`, dropped when the previous limited pulse played less than `minGap` real
  // seconds ago: a stream of per-frame requests (a band winding on) taps instead of buzzing.
  void ImpactLimited(HapticTypes type, float minGap);
  // Success: five light taps 0.1 s apart; Failure: one failure pattern; others nothing.
  void ImpactPattern(HapticTypes type);
  // The service preset of the same name (light impact for unknown values).
  sky::HapticPreset GetType(HapticTypes type) const;

 private:
  friend class GameContext;
  // A supported device with the player's vibration setting on.
  static bool CanPlay();

  double lastLimitedPulse_ = -1e9;  // real time of the last pulse ImpactLimited let through
  bool standIn_ = false;            // the context's haptics for a scene without them: never pulses
};

}  // namespace game
