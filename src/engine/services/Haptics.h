#pragma once
// The haptics service: the preset vibration patterns the game plays, and whether the device can
// play them at all. Desktop: DesktopHaptics (unsupported, unless started with --haptics-log, when
// it logs each preset); tests: HapticsDouble.

#include <string_view>

namespace sky {

enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact, Failure, Success };

// "light impact", ...; an out-of-range value reads as "light impact", the game's fallback.
std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual bool Supported() const = 0;
  // Plays one preset now; does nothing on an unsupported device.
  virtual void Play(HapticPreset preset) = 0;
};

class DesktopHaptics final : public Haptics {
 public:
  explicit DesktopHaptics(bool logPresets = false) : logPresets_(logPresets) {}
  bool Supported() const override { return logPresets_; }
  void Play(HapticPreset preset) override;

 private:
  bool logPresets_;
};

}  // namespace sky
