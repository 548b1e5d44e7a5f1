/*
 * Gives each vibration preset a readable name and, on desktop, logs that name in place of
 * vibrating when logging is switched on.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

namespace sky {

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::LightImpact:
      return "light impact";
    case HapticPreset::MediumImpact:
      return "medium impact";
    case HapticPreset::HeavyImpact:
      return "heavy impact";
    case HapticPreset::Failure:
      return "failure";
    case HapticPreset::Success:
      return "success";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "light impact";
}

void DesktopHaptics::Play(HapticPreset preset) {
  if (!logPresets_) return;
  Log::Info(Str("Haptics: ", HapticPresetName(preset)));
}

}  // namespace sky
