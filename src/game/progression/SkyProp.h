#pragma once
// A sun or a moon: keeps its place in the sky by following the main camera at a fixed offset,
// so it never comes nearer as the level goes on and stays inside the fog's clear range.

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class SkyProp : public sky::Component {
 public:
  glm::vec3 offset{0.0f, 20.0f, 60.0f};  // world units from the camera

  static void Describe(sky::FieldSet<SkyProp>& f);

  // After the camera has moved for the frame.
  void LateUpdate() override;
};

}  // namespace game
