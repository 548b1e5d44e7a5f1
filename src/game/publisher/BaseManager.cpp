/*
 * Ties a manager to its publisher core: the core on its own object is preferred, then the
 * context's registered one, and Core repeats that search on every call instead of keeping a
 * pointer.
 */
#include "game/publisher/BaseManager.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameContext.h"
#include "game/publisher/BVManager.h"

namespace game {

void BaseManager::Awake() {
  RegisterWithCore();
}

bool BaseManager::RegisterWithCore() {
  if (registered_) return true;
  BVManager* core = GetComponent<BVManager>();
  if (!core) core = GameContext::Of(*this).registeredPublisher();
  // registered_ stays false here, so a later call searches again.
  if (!core || core->IsDuplicate()) return false;
  core->Register(*this);
  registered_ = true;
  return true;
}

BVManager* BaseManager::Core() const {
  if (!registered_) return nullptr;
  if (BVManager* core = GetComponent<BVManager>()) return core;
  return GameContext::Of(*this).registeredPublisher();
}

}  // namespace game
