/*
 * Starts the attribution service unless there is none or it already reports started.
 */
#include "game/publisher/MmpManager.h"

#include "engine/services/Services.h"

namespace game {

void MmpManager::Init() {
  const auto& attribution = sky::Services::Current().attribution;
  if (!attribution || attribution->Started()) return;
  attribution->Start();
}

}  // namespace game
