#include "engine/assets/ComponentRegistry.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/FileManager.h"
#include "game/progression/SkyProp.h"
#include "game/progression/UIEnvironment.h"
#include "game/progression/UISkin.h"
#include "game/progression/UIStage.h"

namespace game {

// The component types whose headers live in progression/, under their stored names (the strings
// assets and saves use).
void RegisterProgressionComponents() {
  sky::ComponentRegistry::Register<EnvironmentManager>("EnvironmentManager");
  sky::ComponentRegistry::Register<FileManager>("FileManager");
  sky::ComponentRegistry::Register<UIEnvironment>("UIEnvironment");
  sky::ComponentRegistry::Register<UIStage>("UIStage");
  sky::ComponentRegistry::Register<SkyProp>("SkyProp");
  sky::ComponentRegistry::Register<UISkin>("UISkin");
}

}  // namespace game
