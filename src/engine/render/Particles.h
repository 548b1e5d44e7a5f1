#pragma once
// Short bursts of round particles (dust puffs, sparks, coin pops): fire and forget. Each particle
// flies straight with gravity and drag, fades between two colours and sizes over its life, and
// is drawn as a camera-facing disc. Storage is a fixed pool; a full pool drops new particles.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sky {

struct BurstSetup {
  int count = 12;
  float lifetime = 0.6f;         // seconds
  float lifetimeJitter = 0.25f;  // fraction of lifetime drawn at random either way
  float speed = 3.0f;            // metres per second
  float speedJitter = 0.5f;      // fraction
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spread = 180.0f;  // half-angle of the emission cone in degrees (180 = everywhere)
  float gravity = 4.0f;   // downward acceleration, m/s^2
  float drag = 1.5f;      // fraction of speed lost per second
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float startSize = 0.25f;  // diameter in metres
  float endSize = 0.05f;
  float emitRadius = 0.1f;  // particles start within this sphere
};

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float age;
  float lifetime;
  float gravity;
  float drag;
  glm::vec4 startColor, endColor;
  float startSize, endSize;

  float Life() const { return age / lifetime; }  // 0 new .. 1 gone
  glm::vec4 Color() const { return startColor + (endColor - startColor) * Life(); }
  float Size() const { return startSize + (endSize - startSize) * Life(); }
};

class ParticleSystem {
 public:
  explicit ParticleSystem(size_t capacity = 4096, uint32_t seed = 0x5eed);

  // Spawns a burst at `position`. O(count); no allocation.
  void Emit(glm::vec3 position, const BurstSetup& setup);
  // Ages and moves every particle by dt seconds and drops the expired ones. O(alive).
  void Update(float dt);
  void Clear() { particles_.clear(); }
  const std::vector<Particle>& Alive() const { return particles_; }
  size_t Capacity() const { return capacity_; }

 private:
  float Random01();

  std::vector<Particle> particles_;
  size_t capacity_;
  uint32_t state_;
};

}  // namespace sky
