#include "game/enemies/Armors.h"

namespace game {

void Armors::Describe(sky::FieldSet<Armors>& f) {
  f.Field("armors", &Armors::armors)
      .Field("spawnPieces", &Armors::spawnPieces)
      .Field("armored", &Armors::armored);
}

void Armors::TakeOffArmors(bool headShot) {}

void Armors::Start() {}

}  // namespace game
