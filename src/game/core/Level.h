#pragma once
// Root of a level template: builds the chain of platforms before its first frame, rebuilds the
// navigation mesh over it and sends the player to the first platform once the HUD is shown.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "game/core/LevelType.h"

namespace sky {
class NavMeshSurface;
}

namespace game {

class Platform;
class Player;

class Level : public sky::Component {
 public:
  int length = 2;
  LevelType levelType = LevelType::Normal;
  std::vector<sky::AssetRef<sky::Prefab>> platform;
  std::vector<sky::Ref<Platform>> platforms;
  sky::AssetRef<sky::Prefab> swingPlatform;
  sky::AssetRef<sky::Prefab> hostagePlatform;
  sky::AssetRef<sky::Prefab> hangingHostagePlatform;
  sky::AssetRef<sky::Prefab> doorPlatform;
  sky::Ref<Player> player;
  sky::Ref<sky::NavMeshSurface> navMeshSurface;
  bool hasSwingPlatform = false;
  bool hasHostagePlatform = false;
  bool hasHangingHostagePlatform = false;
  bool hasDoorPlatform = false;
  std::vector<int> tempIndexes;

  // Connection to the HUD's static LevelStart channel, dropped when the level is destroyed.
  sky::SignalToken levelStartToken;

  static void Describe(sky::FieldSet<Level>& f);

  // Listener of LevelStart: the first platform becomes the player's and the walk begins.
  void StartPlay();
  // Sizes what play fills (physics records, sequence and Bullet blocks, rope ends) for every
  // body and object the level holds, and room for the hidden HUD's hint line. Run with the
  // load, once the platforms' own Starts have made their enemies and parked bodies, so that
  // play's start sizes nothing. A second call adds only what is missing.
  void ReserveForPlay();
  // Instantiates and chains the platform templates, special ones at their drawn positions.
  void GenerateLevel();
  // Draws and removes a free chain position for one special platform.
  int FindSpecialPlatformIndex();

  // Level type handling, assembly, nav-mesh rebuild and the LevelStart registration.
  void Start() override;
  // Removes the LevelStart listener, which outlives the scene.
  void OnDestroy() override;

 private:
  // One frame after Start, still within the load: ReserveForPlay.
  sky::Sequence ReserveAfterLoadSequence();

  // Chain positions drawn for the special platforms; -1 when a platform is not in this level.
  struct SpecialPositions {
    int swing = -1;
    int hostage = -1;
    int hangingHostage = -1;
    int door = -1;
  };
  // Platform count and special flags of a Random level by the level number.
  void ApplyRandomLayout(int levelNumber);
  // Whether a special platform is wanted and its slot names an existing template; a wanted slot
  // that does not gets one error line naming the level, the slot field and the template.
  bool SlotReady(bool wanted, const sky::AssetRef<sky::Prefab>& slot, const char* field);
  // Length, scenery and HUD caption of the special level types.
  void ApplyLevelType();
  // The special template at `i`, else a drawn (and removed) ordinary one; null when none is left.
  const sky::Prefab* TemplateAt(int i, const SpecialPositions& special);
  // World position of a random exit point of the last built platform; false when it has none.
  bool NextPosition(glm::vec3& position) const;
};

}  // namespace game
