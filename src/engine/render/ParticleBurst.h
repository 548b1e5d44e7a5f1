#pragma once
// A burst of particles from the object's position: dust on a hard landing, sparks on a hit,
// the puff where something spawns. Plays when enabled (an instantiated effect plays at once)
// and, with a repeat interval, again and again while it stays enabled (a trail while spinning).

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Particles.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;

class ParticleBurst : public Component {
 public:
  int count = 12;
  float lifetime = 0.6f;
  float speed = 3.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local to the object
  float spread = 180.0f;                  // cone half-angle, degrees
  float gravity = 4.0f;
  float drag = 1.5f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float startSize = 0.25f;
  float endSize = 0.05f;
  float emitRadius = 0.1f;
  bool playOnEnable = true;
  float repeatInterval = 0.0f;  // seconds between bursts while enabled; 0 plays once

  static void Describe(FieldSet<ParticleBurst>& f);
  // Its whole state is its fields: an instance pool may rebuild it in place.
  static constexpr bool kPoolable = true;

  // Emits one burst now. Does nothing without a render system.
  void Play();
  BurstSetup Setup() const;

  void OnEnable() override;

 private:
  Sequence Repeat();
};

}  // namespace sky
