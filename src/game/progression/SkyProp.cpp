/*
 * Adds the offset along world axes, so turning the camera doesn't swing the prop round; without a
 * main camera it stays put.
 */
#include "game/progression/SkyProp.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

void SkyProp::Describe(sky::FieldSet<SkyProp>& f) {
  f.Field("offset", &SkyProp::offset);
}

void SkyProp::LateUpdate() {
  const sky::Camera* camera = sky::Camera::main();
  if (!camera) return;
  transform().SetPosition(camera->transform().position() + offset);
}

}  // namespace game
