/*
 * Connects a component to its scene for enabling and timed sequences, and implements the map used
 * when object trees are cloned. Scene work goes through the owning object, so a component without
 * one changes only its own state. CloneMap marks the originals themselves, which makes a lookup
 * one comparison and one index.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  // The new flag is kept even when no callback can run now.
  if (!scene || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    scene->Enter(*this);
  } else {
    scene->Exit(*this);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  if (!scene || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warning(Str("a sequence could not start: object '", gameObject_ ? gameObject_->name : "?",
                     "' is inactive"));
    return {};
  }
  // Set before Start, which already runs the sequence to its first wait: a StopAllSequences from
  // inside it must not see 0.
  sequences_ = 1;
  return scene->sequencer().Start(std::move(sequence), id());
}

void Component::StopSequence(SequenceHandle& handle) {
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  if (scene) scene->sequencer().Stop(handle);
  handle = {};
}

void Component::StopAllSequences() {
  Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
  if (scene && sequences_) scene->sequencer().StopOwnedBy(id());
  sequences_ = 0;
}

uint32_t CloneMap::NextEpoch() {
  static uint32_t epoch = 0;
  return ++epoch;
}

void CloneMap::Add(const Object& original, Object* copy) {
  const_cast<Object&>(original).cloneEpoch_ = epoch;
  // The slot is the index the copy is about to get: 0 for the first, 1 for the second.
  const_cast<Object&>(original).cloneSlot_ = static_cast<uint32_t>(copies.size());
  copies.push_back(copy);
}

Object* CloneMap::Remap(Object* original) const {
  if (!original || original->cloneEpoch_ != epoch) return original;
  return copies[original->cloneSlot_];
}

}  // namespace sky
