/*
 * Ties each enemy component class to the string it is stored under. The single function makes one
 * registry entry per class and has to run before those names are looked up.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/enemies/Armors.h"
#include "game/enemies/DeathManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemySkin.h"
#include "game/enemies/EventHandler.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/PropManager.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"
#include "game/enemies/Weapon.h"

namespace game {

// The component types whose headers live in enemies/, under their stored names (the strings assets
// and saves use).
void RegisterEnemyComponents() {
  sky::ComponentRegistry::Register<Armors>("Armors");
  sky::ComponentRegistry::Register<DeathManager>("DeathManager");
  sky::ComponentRegistry::Register<Enemy>("Enemy");
  sky::ComponentRegistry::Register<EnemyController>("EnemyController");
  sky::ComponentRegistry::Register<EnemySkin>("EnemySkin");
  sky::ComponentRegistry::Register<EventHandler>("EventHandler");
  sky::ComponentRegistry::Register<FaceManager>("FaceManager");
  sky::ComponentRegistry::Register<Muscle>("Muscle");
  sky::ComponentRegistry::Register<PropManager>("PropManager");
  // Here and in the next two entries the string spells Ragdol with one l while the class has two.
  // Stored data holds the shorter spelling, so changing a string to match its class would leave
  // that data without a matching type.
  sky::ComponentRegistry::Register<Ragdoll>("Ragdol");
  sky::ComponentRegistry::Register<RagdollController>("RagdolController");
  sky::ComponentRegistry::Register<RagdollMovement>("RagdolMovement");
  sky::ComponentRegistry::Register<Weapon>("Weapon");
}

}  // namespace game
