/*
 * Emits bursts into a pool of bounded size and steps the particles until they expire. Emit draws
 * directions, speeds and lifetimes from a private random stream and copies the look into each
 * particle, so Update needs no link back to the burst.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace sky {

// Xorshift never leaves a zero state, so a zero seed becomes 1. Reserving up front means Emit,
// which stops at capacity_, never reallocates.
ParticleSystem::ParticleSystem(size_t capacity, uint32_t seed)
    : capacity_(std::max<size_t>(capacity, 1)), state_(seed ? seed : 1) {
  particles_.reserve(capacity_);
}

// Effects keep their own xorshift stream so that eye candy never shifts the game's seeded
// random sequence (replays stay identical whatever is on screen).
float ParticleSystem::Random01() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return float(state_ >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(glm::vec3 position, const BurstSetup& s) {
  glm::vec3 axis =
      glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
  // The helper must not be parallel to the axis, or the cross product would be zero and could not
  // be normalized.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  // A spread of 90 gives cosMax 0, so z covers the upper half; 180 gives -1, the whole sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(s.spread, 0.0f, 180.0f)));
  for (int i = 0; i < s.count && particles_.size() < capacity_; ++i) {
    // Uniform over the spherical cap around the axis.
    const float z = 1.0f - Random01() * (1.0f - cosMax);
    const float phi = glm::two_pi<float>() * Random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir = axis * z + u * (r * std::cos(phi)) + v * (r * std::sin(phi));
    Particle p;
    p.position = position + dir * (s.emitRadius * Random01());
    p.velocity = dir * (s.speed * (1.0f + s.speedJitter * (Random01() * 2.0f - 1.0f)));
    p.age = 0.0f;
    // The floor keeps Life() from dividing by zero.
    p.lifetime =
        std::max(0.01f, s.lifetime * (1.0f + s.lifetimeJitter * (Random01() * 2.0f - 1.0f)));
    p.gravity = s.gravity;
    p.drag = s.drag;
    p.startColor = s.startColor;
    p.endColor = s.endColor;
    p.startSize = s.startSize;
    p.endSize = s.endSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    // Clamped so that a long step stops a particle instead of reversing it: drag 1.5 over 1 s
    // would give -0.5.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

}  // namespace sky
