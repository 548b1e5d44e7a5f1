#pragma once
// A pickup that pays one coin (to the level's coins) when the player character walks into it.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Component.h"

namespace game {

class Coin : public sky::Component {
 public:
  sky::AssetRef<sky::Prefab> increaseText;
  sky::AssetRef<sky::Prefab> particle;
  bool showText = false;
  bool showParticle = false;

  static void Describe(sky::FieldSet<Coin>& f);

  // Reads the effect templates with the level, not from disk in the frame of the pick-up.
  void Start() override;

  // The player's collider: pay, buzz, animate, switch the collider off, go after 0.45 s.
  void OnTriggerEnter(sky::Collider& other) override;

 private:
  // The gain label or the sparkle at the coin, unrotated, when switched on and set.
  void SpawnAtCoin(bool show, const sky::AssetRef<sky::Prefab>& effect);
};

}  // namespace game
