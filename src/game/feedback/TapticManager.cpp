#include "game/feedback/TapticManager.h"

namespace game {

void TapticManager::Impact(HapticTypes type, float delay, int count) {}

sky::Sequence TapticManager::_Impact(HapticTypes type, float delay, int count) {
  co_return;
}

void TapticManager::ImpactPattern(HapticTypes type) {}

sky::HapticPreset TapticManager::GetType(HapticTypes type) const {
  return {};
}

}  // namespace game
