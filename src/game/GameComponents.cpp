/*
 * Fills sky::ComponentRegistry with the game's component types, each under a text name.
 * RegisterGameComponents first registers the types whose headers are included here, then calls one
 * function for each subsystem that keeps its own list. Nothing registers itself at load time: a
 * type becomes known only when this call reaches its line or its subsystem's function.
 */
#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SceneLoader.h"
#include "game/drag/Coin.h"
#include "game/drag/ControllerDetector.h"
#include "game/drag/DragController.h"
#include "game/drag/Floor.h"
#include "game/drag/Item.h"
#include "game/drag/Obstacle.h"
#include "game/encounters/BossController.h"
#include "game/encounters/BossItem.h"
#include "game/encounters/HangingTurbo.h"
#include "game/encounters/Hook.h"
#include "game/encounters/WeaponController.h"
#include "game/enemies/Armors.h"
#include "game/enemies/DeathManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemySkin.h"
#include "game/enemies/EventHandler.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/PropManager.h"
#include "game/enemies/Ragdol.h"
#include "game/enemies/RagdolController.h"
#include "game/enemies/RagdolMovement.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/feedback/ThrowTrails.h"
#include "game/feedback/TouchRing.h"
#include "game/platforms/FinishArch.h"
#include "game/platforms/Platform.h"
#include "game/platforms/PlatformSpawner.h"
#include "game/player/Player.h"
#include "game/player/RopeWrapper.h"
#include "game/player/Weapon.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/FileManager.h"

namespace game {

// Each subsystem folder registers its own types (one file each, so they change apart).
void RegisterPublisherComponents();
// These are declared here by hand and not through headers. Each definition must sit in namespace
// game and take no arguments, or the call below will not link. A new subsystem needs both a
// declaration here and a call at the end of RegisterGameComponents; with the declaration alone the
// program still builds, but its types stay unregistered.
void RegisterScreenComponents();
void RegisterRewardComponents();
void RegisterDuelComponents();
void RegisterShopComponents();
void RegisterBossBonusComponents();
void RegisterHostageComponents();
void RegisterDoorCatTowerComponents();
void RegisterMetaComponents();

void RegisterGameComponents() {
  // The string is separate from the C++ type, and the compiler does not compare the two. Renaming
  // a class leaves its string as it was, and data that uses the name goes on matching; changing
  // the string means changing that data as well. A misspelt string compiles without complaint.
  sky::ComponentRegistry::Register<CoinManager>("CoinManager");
  sky::ComponentRegistry::Register<EventManager>("EventManager");
  sky::ComponentRegistry::Register<GameManager>("GameManager");
  sky::ComponentRegistry::Register<Level>("Level");
  sky::ComponentRegistry::Register<LevelManager>("LevelManager");
  sky::ComponentRegistry::Register<NetworkManager>("NetworkManager");
  sky::ComponentRegistry::Register<PanelManager>("PanelManager");
  sky::ComponentRegistry::Register<SceneLoader>("SceneLoader");
  // The entries go folder by folder, in the order of the includes above. Each game header included
  // there for a component has its line here, so the two lists can be checked against each other
  // when a type is added or removed.
  sky::ComponentRegistry::Register<Coin>("Coin");
  sky::ComponentRegistry::Register<ControllerDetector>("ControllerDetector");
  sky::ComponentRegistry::Register<DragController>("DragController");
  sky::ComponentRegistry::Register<Floor>("Floor");
  sky::ComponentRegistry::Register<Item>("Item");
  sky::ComponentRegistry::Register<Obstacle>("Obstacle");
  sky::ComponentRegistry::Register<BossController>("BossController");
  sky::ComponentRegistry::Register<BossItem>("BossItem");
  sky::ComponentRegistry::Register<HangingTurbo>("HangingTurbo");
  sky::ComponentRegistry::Register<Hook>("Hook");
  sky::ComponentRegistry::Register<WeaponController>("WeaponController");
  sky::ComponentRegistry::Register<Armors>("Armors");
  sky::ComponentRegistry::Register<DeathManager>("DeathManager");
  sky::ComponentRegistry::Register<Enemy>("Enemy");
  sky::ComponentRegistry::Register<EnemyController>("EnemyController");
  sky::ComponentRegistry::Register<EnemySkin>("EnemySkin");
  sky::ComponentRegistry::Register<EventHandler>("EventHandler");
  sky::ComponentRegistry::Register<FaceManager>("FaceManager");
  sky::ComponentRegistry::Register<Muscle>("Muscle");
  sky::ComponentRegistry::Register<PropManager>("PropManager");
  // The spelling with one "l" is part of the registered name, here and in the two entries that
  // follow, so correcting it in the code alone would part it from data that uses it.
  sky::ComponentRegistry::Register<Ragdol>("Ragdol");
  sky::ComponentRegistry::Register<RagdolController>("RagdolController");
  sky::ComponentRegistry::Register<RagdolMovement>("RagdolMovement");
  sky::ComponentRegistry::Register<SoundManager>("SoundManager");
  sky::ComponentRegistry::Register<TapticManager>("TapticManager");
  sky::ComponentRegistry::Register<ThrowTrails>("ThrowTrails");
  sky::ComponentRegistry::Register<TouchRing>("TouchRing");
  sky::ComponentRegistry::Register<Platform>("Platform");
  sky::ComponentRegistry::Register<FinishArch>("FinishArch");
  sky::ComponentRegistry::Register<PlatformSpawner>("PlatformSpawner");
  sky::ComponentRegistry::Register<Player>("Player");
  sky::ComponentRegistry::Register<RopeWrapper>("RopeWrapper");
  sky::ComponentRegistry::Register<Weapon>("Weapon");
  sky::ComponentRegistry::Register<EnvironmentManager>("EnvironmentManager");
  sky::ComponentRegistry::Register<FileManager>("FileManager");
  // From here on the types are named in the subsystems' own functions, so their headers are not
  // needed above and a change to one of those lists leaves this code alone.
  RegisterPublisherComponents();
  RegisterScreenComponents();
  RegisterRewardComponents();
  RegisterDuelComponents();
  RegisterShopComponents();
  RegisterBossBonusComponents();
  RegisterHostageComponents();
  RegisterDoorCatTowerComponents();
  RegisterMetaComponents();
}

}  // namespace game
