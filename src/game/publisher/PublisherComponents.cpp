#include "engine/assets/ComponentRegistry.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVConfig.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/LocalizedText.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/NoInternetManager.h"
#include "game/publisher/SettingManager.h"

namespace game {

// The component types whose headers live in publisher/, under their stored names (the strings
// assets and saves use).
void RegisterPublisherComponents() {
  // The string does not follow a rename of the class; keep the two equal by hand.
  sky::ComponentRegistry::Register<AdsManager>("AdsManager");
  sky::ComponentRegistry::Register<BVManager>("BVManager");
  sky::ComponentRegistry::Register<GdprManager>("GdprManager");
  sky::ComponentRegistry::Register<LocalizedText>("LocalizedText");
  sky::ComponentRegistry::Register<MmpManager>("MmpManager");
  sky::ComponentRegistry::Register<NoInternetManager>("NoInternetManager");
  sky::ComponentRegistry::Register<SettingManager>("SettingManager");
  // Not a component, but set up here so that callers have one entry point.
  RegisterPublisherConfigLoader();
}

}  // namespace game
