#include "engine/assets/ComponentRegistry.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/CatEventHandler.h"
#include "game/puzzles/CatMuscle.h"
#include "game/puzzles/Door.h"
#include "game/puzzles/DoorKey.h"
#include "game/puzzles/GirlController.h"
#include "game/puzzles/Pisa.h"

namespace game {

// The component types whose headers live in puzzles/, under their stored names (the strings assets
// and saves use).
void RegisterPuzzleComponents() {
  sky::ComponentRegistry::Register<CatController>("CatController");
  sky::ComponentRegistry::Register<CatEventHandler>("CatEventHandler");
  sky::ComponentRegistry::Register<CatMuscle>("CatMuscle");
  sky::ComponentRegistry::Register<Door>("Door");
  sky::ComponentRegistry::Register<GirlController>("GirlController");
  sky::ComponentRegistry::Register<DoorKey>("DoorKey");
  sky::ComponentRegistry::Register<Pisa>("Pisa");
}

}  // namespace game
