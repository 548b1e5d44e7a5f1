#include "game/enemies/PropManager.h"

#include "engine/puppet/PropSlot.h"

namespace game {

void PropManager::Describe(sky::FieldSet<PropManager>& f) {
  f.Field("propSlot", &PropManager::propSlot).Field("weapon", &PropManager::weapon);
}

void PropManager::DropProp() {}

}  // namespace game
