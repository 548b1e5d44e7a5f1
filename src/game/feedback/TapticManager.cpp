/*
 * Turns haptic requests into pulses on the platform's service. Impact and ImpactLimited both check
 * the device and the player's setting before they pulse; ImpactPattern only picks arguments for
 * Impact, whose pulses run as a timed sequence. The limited path keeps its own clock, so ordinary
 * impacts don't use up its gap.
 */
#include "game/feedback/TapticManager.h"
#include "game/core/SaveKeys.h"

#include "engine/services/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"

namespace game {

bool TapticManager::CanPlay() {
  const auto& haptics = sky::Services::Current().haptics;
  if (!haptics || !haptics->Supported()) return false;
  return save::Get(save::kVibration, 1) == 1;
}

void TapticManager::Impact(HapticTypes type, float delay, int count) {
  // The setting is read once per request, here; the pulses of a sequence already running don't
  // read it again.
  if (!standIn_ && CanPlay()) StartSequence(ImpactSequence(type, delay, count));
}

void TapticManager::ImpactLimited(HapticTypes type, float minGap) {
  const double now = sky::Time::unscaledTime();
  if (standIn_ || now - lastLimitedPulse_ < minGap || !CanPlay()) return;
  // Moved only when a pulse passes, so dropped requests don't stretch the gap: with `minGap` 0.04
  // and frames 0.017 s apart, every third frame taps.
  lastLimitedPulse_ = now;
  sky::Services::Current().haptics->Play(GetType(type));
}

sky::Sequence TapticManager::ImpactSequence(HapticTypes type, float delay, int count) {
  for (int i = 0; i < count; ++i) {
    // Looked up per pulse: the service may be replaced while a pattern runs.
    if (const auto& haptics = sky::Services::Current().haptics) haptics->Play(GetType(type));
    co_await sky::Wait(delay);
  }
}

void TapticManager::ImpactPattern(HapticTypes type) {
  if (type == HapticTypes::Success) {
    Impact(HapticTypes::LightImpact, 0.1f, 5);
  } else if (type == HapticTypes::Failure) {
    Impact(HapticTypes::Failure, 0.0f, 1);
  }
}

sky::HapticPreset TapticManager::GetType(HapticTypes type) const {
  switch (type) {
    case HapticTypes::LightImpact:
      return sky::HapticPreset::LightImpact;
    case HapticTypes::MediumImpact:
      return sky::HapticPreset::MediumImpact;
    case HapticTypes::HeavyImpact:
      return sky::HapticPreset::HeavyImpact;
    case HapticTypes::Failure:
      return sky::HapticPreset::Failure;
    case HapticTypes::Success:
      return sky::HapticPreset::Success;
  }
  return sky::HapticPreset::LightImpact;
}

}  // namespace game
