#pragma once
// Which of the 32 layers collide with which: a symmetric matrix, all pairs colliding at first.

#include <array>
#include <cstdint>

namespace sky {

class LayerMatrix {
 public:
  LayerMatrix() { masks_.fill(0xffffffffu); }

  // Sets both (a, b) and (b, a); layers outside 0..31 are ignored. O(1).
  void SetCollide(uint32_t a, uint32_t b, bool collide) {
    if (a >= 32 || b >= 32) return;
    if (collide) {
      masks_[a] |= 1u << b;
      masks_[b] |= 1u << a;
    } else {
      masks_[a] &= ~(1u << b);
      masks_[b] &= ~(1u << a);
    }
  }
  bool Collide(uint32_t a, uint32_t b) const {
    if (a >= 32 || b >= 32) return false;
    return (masks_[a] >> b) & 1u;
  }
  // The layers that layer a collides with, as a ray-cast style mask.
  uint32_t Mask(uint32_t a) const { return a < 32 ? masks_[a] : 0u; }

 private:
  std::array<uint32_t, 32> masks_;
};

}  // namespace sky
