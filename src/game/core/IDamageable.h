#pragma once
// A receiver of one hit. Strikers (thrown items, obstacles, spinning ragdolls, boss items) look it
// up on the scene object they struck.

namespace game {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // One hit by an item or hazard; what it costs is the receiver's business.
  virtual void TakeHit() = 0;
};

}  // namespace game
