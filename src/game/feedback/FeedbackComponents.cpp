#include "engine/assets/ComponentRegistry.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/feedback/ThrowTrails.h"
#include "game/feedback/TouchRing.h"

namespace game {

// The component types whose headers live in feedback/, under their stored names (the strings assets
// and saves use).
void RegisterFeedbackComponents() {
  sky::ComponentRegistry::Register<SoundManager>("SoundManager");
  sky::ComponentRegistry::Register<TapticManager>("TapticManager");
  sky::ComponentRegistry::Register<ThrowTrails>("ThrowTrails");
  sky::ComponentRegistry::Register<TouchRing>("TouchRing");
}

}  // namespace game
