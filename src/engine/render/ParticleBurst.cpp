/*
 * Packs the component's fields into a burst setup and emits it into the renderer's particle pool,
 * once on enabling or repeatedly on a timer. Each Play reads the fields and the transform afresh,
 * so edits and movement show in the next burst, while particles already in flight keep what they
 * were given.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/assets/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sky {

void ParticleBurst::Describe(FieldSet<ParticleBurst>& f) {
  f.Field("count", &ParticleBurst::count)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("speed", &ParticleBurst::speed)
      .Field("direction", &ParticleBurst::direction)
      .Field("spread", &ParticleBurst::spread)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("drag", &ParticleBurst::drag)
      .Field("startColor", &ParticleBurst::startColor)
      .Field("endColor", &ParticleBurst::endColor)
      .Field("startSize", &ParticleBurst::startSize)
      .Field("endSize", &ParticleBurst::endSize)
      .Field("emitRadius", &ParticleBurst::emitRadius)
      .Field("playOnEnable", &ParticleBurst::playOnEnable)
      .Field("repeatInterval", &ParticleBurst::repeatInterval);
}

BurstSetup ParticleBurst::Setup() const {
  // The two jitter fractions have no field here and keep BurstSetup's defaults.
  BurstSetup s;
  s.count = count;
  s.lifetime = lifetime;
  s.speed = speed;
  // Emit adds directions straight to a world position, so the local direction is rotated first.
  s.direction = transform().TransformDirection(direction);
  s.spread = spread;
  s.gravity = gravity;
  s.drag = drag;
  s.startColor = startColor;
  s.endColor = endColor;
  s.startSize = startSize;
  s.endSize = endSize;
  s.emitRadius = emitRadius;
  return s;
}

void ParticleBurst::Play() {
  RenderSystem* system = RenderSystem::Current();
  if (!system) return;
  system->renderer().Particles().Emit(transform().position(), Setup());
}

void ParticleBurst::OnEnable() {
  if (!playOnEnable) return;
  // Zero or a negative interval must not reach Repeat, whose loop relies on the wait between
  // bursts.
  if (repeatInterval > 0.0f)
    StartSequence(Repeat());
  else
    Play();
}

// Deactivating the object stops the sequence with the component's other sequences.
Sequence ParticleBurst::Repeat() {
  // The first burst comes before the first wait, and the interval is read again each round.
  while (true) {
    Play();
    co_await Wait(repeatInterval);
  }
}

}  // namespace sky
