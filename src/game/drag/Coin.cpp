#include "game/drag/Coin.h"

namespace game {

void Coin::Describe(sky::FieldSet<Coin>& f) {
  f.Field("increaseText", &Coin::increaseText)
      .Field("particle", &Coin::particle)
      .Field("showText", &Coin::showText)
      .Field("showParticle", &Coin::showParticle);
}

void Coin::OnTriggerEnter(sky::Collider& other) {}

}  // namespace game
